// What the browser tests and the measuring script share: the built page served on the
// loopback address, a persistent chromium profile, and the pixels of the handset's screen.
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch } from "./browser.mjs";
import { serve } from "./serve.mjs";

export const WEB_DIR =
  process.env.KOLO_WEB_DIR ?? join(dirname(fileURLToPath(import.meta.url)), "../../build/web");

/**
 * Where the game laid its parts out, as it tells the page (Module.koloLayout), with the
 * canvas's place on the page: its arrangement ("handset" or "wide"), its whole scales, and
 * the canvas's size in its own pixels.
 */
export async function layoutOf(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const r = canvas.getBoundingClientRect();
    return { ...Module.koloLayout, x: r.x, y: r.y, perPixel: r.width / canvas.width,
             canvasWidth: canvas.width, canvasHeight: canvas.height,
             pageCovered: r.width === window.innerWidth && r.height === window.innerHeight };
  });
}

/**
 * Where the handset's screen part (the bezel and what shows in it) is on the page:
 * `toPage(x, y)` turns handset pixels (152 x 374, y down) into page pixels, `k` page pixels
 * a handset pixel.
 */
export async function handsetPlace(page) {
  const l = await layoutOf(page);
  const k = l.scale * l.perPixel;
  return { k, toPage: (hx, hy) => [l.x + (l.rootLeft + hx * l.scale) * l.perPixel,
                                   l.y + (l.rootTop + hy * l.scale) * l.perPixel] };
}

/** The same for the side part: the display and the keypad, beside the screen when wide. */
export async function sidePlace(page) {
  const l = await layoutOf(page);
  const k = l.sideScale * l.perPixel;
  return { k, toPage: (hx, hy) => [l.x + (l.sideLeft + (hx - l.sideX) * l.sideScale) * l.perPixel,
                                   l.y + (l.sideTop + (hy - l.sideY) * l.sideScale) * l.perPixel] };
}

/** The game view (the handset's screen: 132 x 96 at (10, 18)) in whole page pixels. */
export async function screenRect(page) {
  const { k, toPage } = await handsetPlace(page);
  const [x, y] = toPage(10, 18);
  // Whole pixels a little inside, so that no edge of the bezel is taken in.
  const x0 = Math.ceil(x) + 1;
  const y0 = Math.ceil(y) + 1;
  return {
    x: x0,
    y: y0,
    width: Math.floor(x + 132 * k) - 1 - x0,
    height: Math.floor(y + 96 * k) - 1 - y0,
  };
}

export function requireBuild() {
  for (const f of ["index.html", "kolo.js", "kolo.wasm", "kolo.data", "kolo_words.js"]) {
    if (!existsSync(join(WEB_DIR, f))) {
      throw new Error(`no ${f} in ${WEB_DIR}: run scripts/build-web.sh first`);
    }
  }
}

/**
 * Serves the build (at `port`, 0: any free one) and opens chromium on `profileDir` (with
 * `options` for launch: the browser's language `locale`, a viewport, a deviceScaleFactor);
 * close() ends both.
 */
export async function openBrowser(profileDir, port = 0, options = {}) {
  requireBuild();
  const server = await serve(WEB_DIR, port);
  const context = await launch(profileDir, options);
  const page = context.pages()[0] ?? (await context.newPage());
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  return {
    url: server.url,
    port: server.port,
    context,
    page,
    log,
    async close() {
      await context.close();
      await server.close();
    },
  };
}

/** Loads the page and waits until the game has drawn its first frame. */
export async function loadGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.kolo !== undefined, null, {
    timeout: 30000,
  });
  const state = await page.evaluate(() => document.body.dataset.kolo);
  if (state !== "running") throw new Error("the game did not start: " + state);
}

/** The keypad key in `row`, `column` (0-based, 3 keys a row, 40 x 28) in page pixels. */
export async function keyRect(page, row, column) {
  const { k, toPage } = await sidePlace(page);
  const [x, y] = toPage(10 + 46 * column, 150 + 32 * row);
  return { x: Math.ceil(x), y: Math.ceil(y), width: Math.floor(40 * k), height: Math.floor(28 * k) };
}

/** The RGBA pixels of the game view now, decoded by the page itself. */
export async function screenPixels(page) {
  return pixelsOf(page, await screenRect(page));
}

/** The RGBA pixels of `rect` of the page now. */
export async function pixelsOf(page, rect) {
  const png = await page.screenshot({ clip: rect });
  const data = await page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    return Array.from(g.getImageData(0, 0, bitmap.width, bitmap.height).data);
  }, png.toString("base64"));
  return { width: rect.width, height: rect.height, data: Uint8Array.from(data), png };
}

/** The share (0..1) of pixels whose colours differ by more than a little. */
export function differingShare(a, b) {
  if (a.data.length !== b.data.length) return 1;
  let differing = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.max(
      Math.abs(a.data[i] - b.data[i]),
      Math.abs(a.data[i + 1] - b.data[i + 1]),
      Math.abs(a.data[i + 2] - b.data[i + 2]),
    );
    if (d > 24) differing++;
  }
  return differing / (a.data.length / 4);
}

/** The share of pixels near `rgb` (within `tolerance` on every channel). */
export function shareOfColour(shot, [r, g, b], tolerance = 24) {
  let near = 0;
  for (let i = 0; i < shot.data.length; i += 4) {
    if (
      Math.abs(shot.data[i] - r) <= tolerance &&
      Math.abs(shot.data[i + 1] - g) <= tolerance &&
      Math.abs(shot.data[i + 2] - b) <= tolerance
    ) {
      near++;
    }
  }
  return near / (shot.data.length / 4);
}

/** Waits until two views `intervalMs` apart are the same (the screen has settled). */
export async function settledPixels(page, { intervalMs = 250, timeoutMs = 8000 } = {}) {
  const end = Date.now() + timeoutMs;
  let last = await screenPixels(page);
  while (Date.now() < end) {
    await page.waitForTimeout(intervalMs);
    const now = await screenPixels(page);
    if (differingShare(last, now) === 0) return now;
    last = now;
  }
  return last;
}
