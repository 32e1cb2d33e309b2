// Figures of the browser build in headless chromium: the download (each file gzip'd at
// level 9, as a server would send it), the time from navigation to the first frame of the
// menu, the frame time while playing (the browser's frame interval and the game's own
// work in each frame), and the memory of the page. Prints one line each; needs build/web.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { loadGame, openBrowser, settledPixels, WEB_DIR } from "./page.mjs";

const LOADS = 5;
const PLAY_MS = 4000;

// Runs in the page before kolo.js: times every animation-frame callback (the game's
// frame is one) and keeps the WebAssembly memory so its size can be read.
function instrument() {
  const work = [];
  const starts = [];
  const original = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    original((now) => {
      const begin = performance.now();
      callback(now);
      if (window.__koloTiming) {
        work.push(performance.now() - begin);
        starts.push(now);
      }
    });
  window.__koloFrames = { work, starts };
  const keep = (result) => {
    const instance = result.instance ?? result;
    for (const value of Object.values(instance.exports ?? {})) {
      if (value instanceof WebAssembly.Memory) window.__koloMemory = value;
    }
    return result;
  };
  for (const name of ["instantiate", "instantiateStreaming"]) {
    const f = WebAssembly[name];
    if (f) WebAssembly[name] = (...args) => f.apply(WebAssembly, args).then(keep);
  }
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = sorted.reduce((s, v) => s + v, 0) / sorted.length;
  return { mean, median: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1] };
}

const ms = (v) => v.toFixed(2) + " ms";

let total = 0;
const parts = [];
for (const name of readdirSync(WEB_DIR).sort()) {
  const size = gzipSync(readFileSync(join(WEB_DIR, name)), { level: 9 }).length;
  total += size;
  parts.push(`${name} ${(size / 1e6).toFixed(3)}`);
}
console.log(`download, gzip -9: ${(total / 1e6).toFixed(3)} MB (${parts.join(", ")} MB)`);

const loads = [];
const ready = [];
for (let i = 0; i < LOADS; i++) {
  const profile = mkdtempSync(join(tmpdir(), "kolo-measure-"));
  const browser = await openBrowser(profile);
  try {
    await loadGame(browser.page, browser.url);
    const marks = await browser.page.evaluate(() =>
      ["kolo-runtime-ready", "kolo-first-frame"].map(
        (name) => performance.getEntriesByName(name)[0].startTime,
      ),
    );
    ready.push(marks[0]);
    loads.push(marks[1]);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
const load = stats(loads);
console.log(
  `load to first menu frame: median ${ms(load.median)}, max ${ms(load.max)} of ${LOADS} ` +
    `cold loads (downloaded and compiled: median ${ms(stats(ready).median)})`,
);

const profile = mkdtempSync(join(tmpdir(), "kolo-measure-"));
const browser = await openBrowser(profile);
try {
  const { page } = browser;
  await page.addInitScript(instrument);
  await loadGame(page, browser.url);
  await settledPixels(page);
  await page.keyboard.press("Enter");
  await page.waitForTimeout(1000);
  await page.evaluate(() => (window.__koloTiming = true));
  await page.keyboard.down("ArrowRight");
  await page.waitForTimeout(PLAY_MS / 2);
  await page.keyboard.up("ArrowRight");
  await page.keyboard.down("ArrowLeft");
  await page.waitForTimeout(PLAY_MS / 2);
  await page.keyboard.up("ArrowLeft");
  const frames = await page.evaluate(() => {
    window.__koloTiming = false;
    return window.__koloFrames;
  });
  const intervals = frames.starts.slice(1).map((t, i) => t - frames.starts[i]);
  const interval = stats(intervals);
  const work = stats(frames.work);
  console.log(
    `frame while playing: interval mean ${ms(interval.mean)}, p95 ${ms(interval.p95)}; ` +
      `game work mean ${ms(work.mean)}, p95 ${ms(work.p95)}, max ${ms(work.max)} ` +
      `(${frames.work.length} frames)`,
  );
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send("HeapProfiler.collectGarbage");
  await cdp.send("Performance.enable");
  const { metrics } = await cdp.send("Performance.getMetrics");
  const metric = (name) => metrics.find((m) => m.name === name)?.value ?? 0;
  const wasm = await page.evaluate(() => window.__koloMemory?.buffer.byteLength ?? 0);
  const mb = (v) => (v / 1048576).toFixed(1) + " MiB";
  console.log(
    `memory of the page: WebAssembly memory ${mb(wasm)}, JavaScript heap ` +
      `${mb(metric("JSHeapUsedSize"))} used of ${mb(metric("JSHeapTotalSize"))}`,
  );
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
