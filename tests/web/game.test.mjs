// The browser build played in Debian's chromium, headless: the menu, the keypad, mute, a
// level, a save with Escape, and the saved ball and the mute brought back after a reload
// and in a new browser on the same profile. Needs build/web (scripts/build-web.sh).
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import {
  differingShare,
  loadGame,
  openBrowser,
  screenPixels,
  settledPixels,
  keyRect,
  layoutOf,
  sidePlace,
  pixelsOf,
  shareOfColour,
} from "./page.mjs";

// The menu's light stripes and the level's sky, as the art draws them.
const MENU_PAPER = [214, 230, 184];
const SKY = [182, 228, 246];

const profile = mkdtempSync(join(tmpdir(), "kolo-web-profile-"));
let browser;
const seen = {};

before(async () => {
  browser = await openBrowser(profile);
});

after(async () => {
  if (browser) await browser.close();
  rmSync(profile, { recursive: true, force: true });
});

/** The page position of the keypad key in `row`, `column` (0-based, 3 keys a row). */
async function keyCentre(row, column) {
  const { toPage } = await sidePlace(browser.page);
  return toPage(10 + 46 * column + 20, 150 + 32 * row + 14);
}

function explain(what) {
  return `${what}\npage log:\n${browser.log.join("\n")}`;
}

test("the page loads, takes the focus and shows the menu", async () => {
  await loadGame(browser.page, browser.url);
  seen.menu = await settledPixels(browser.page);
  assert.ok(shareOfColour(seen.menu, MENU_PAPER) > 0.4, explain("no menu on the screen"));
  const focused = await browser.page.evaluate(() => document.activeElement?.id);
  assert.equal(focused, "canvas");
});

test("the first key resumes the sound that the browser held back", async () => {
  const { page } = browser;
  // A browser that asks for a gesture first starts the audio suspended; this one does not,
  // so it is suspended here, before any key or tap.
  const state = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? "no audio");
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await state(), "suspended");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowUp");
  await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, {
    timeout: 5000,
  });
  assert.equal(differingShare(seen.menu, await settledPixels(page)), 0, explain("menu moved"));
});

test("the keypad answers the mouse and a finger", async () => {
  const { page } = browser;
  await page.mouse.click(...await keyCentre(2, 1)); // Down
  const down = await settledPixels(page);
  assert.ok(differingShare(seen.menu, down) > 0.02, explain("a click on Down did nothing"));
  await page.mouse.click(...await keyCentre(0, 1)); // Up
  assert.equal(differingShare(seen.menu, await settledPixels(page)), 0, explain("Up did not undo"));
  const cdp = await browser.context.newCDPSession(page);
  const [x, y] = await keyCentre(2, 1);
  for (const type of ["touchStart", "touchEnd"]) {
    await cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: type === "touchStart" ? [{ x, y, id: 1 }] : [],
    });
    await page.waitForTimeout(100);
  }
  const tapped = await settledPixels(page);
  assert.equal(differingShare(down, tapped), 0, explain("a tap on Down did not act as the click"));
  await page.mouse.click(...await keyCentre(0, 1));
  assert.equal(differingShare(seen.menu, await settledPixels(page)), 0);
});

/** The Sound key's face: its icon shows whether the game is muted. */
async function soundKey() {
  return pixelsOf(browser.page, await keyRect(browser.page, 2, 0));
}

test("M mutes the game and the Sound key shows it", async () => {
  seen.soundOn = await soundKey();
  await browser.page.keyboard.press("m");
  await browser.page.waitForTimeout(300);
  seen.soundOff = await soundKey();
  // The icon is a small part of the key: some 1 in 100 of its pixels change.
  assert.ok(differingShare(seen.soundOn, seen.soundOff) > 0.005, explain("the key looks the same"));
});

test("Enter starts level 1", async () => {
  await browser.page.keyboard.press("Enter");
  await browser.page.waitForTimeout(1500);
  seen.start = await screenPixels(browser.page);
  assert.ok(differingShare(seen.menu, seen.start) > 0.5, explain("the menu is still there"));
  assert.ok(shareOfColour(seen.start, SKY) > 0.2, explain("no level on the screen"));
});

test("holding Right moves the ball, and no key scrolls the page", async () => {
  const { page } = browser;
  await page.keyboard.down("ArrowRight");
  await page.waitForTimeout(800);
  await page.keyboard.up("ArrowRight");
  seen.moved = await settledPixels(page);
  assert.ok(differingShare(seen.start, seen.moved) > 0.02, explain("the view did not change"));
  for (const key of ["ArrowDown", "PageDown", "Space", "End"]) await page.keyboard.press(key);
  // Those keys played too (a jump, say): settle again before the save.
  seen.moved = await settledPixels(page);
  const scrolled = await page.evaluate(
    () => window.scrollY + document.scrollingElement.scrollTop + window.scrollX,
  );
  assert.equal(scrolled, 0);
});

test("Escape saves the level and the menu then offers Continue", async () => {
  await browser.page.keyboard.press("Escape");
  seen.menuWithSave = await settledPixels(browser.page);
  assert.ok(shareOfColour(seen.menuWithSave, MENU_PAPER) > 0.3, explain("no menu after Escape"));
  assert.ok(
    differingShare(seen.menu, seen.menuWithSave) > 0.05,
    explain("the menu looks as it did with nothing saved"),
  );
  // The copy to the browser's storage runs after the save; give it time to finish.
  await browser.page.waitForTimeout(1000);
});

async function continueSavedGame(what) {
  const menu = await settledPixels(browser.page);
  assert.equal(differingShare(seen.soundOff, await soundKey()), 0, explain(`${what}: not muted`));
  assert.equal(differingShare(seen.menuWithSave, menu), 0, explain(`${what}: no Continue`));
  await browser.page.keyboard.press("Enter");
  await browser.page.waitForTimeout(1500);
  const restored = await settledPixels(browser.page);
  assert.ok(differingShare(seen.start, restored) > 0.02, explain(`${what}: level 1 from its start`));
  assert.ok(
    differingShare(seen.moved, restored) < 0.01,
    explain(`${what}: the ball is not where it was saved`),
  );
}

test("after a reload Continue restores the ball where it was", async () => {
  await browser.page.reload();
  await loadGame(browser.page, browser.url);
  await continueSavedGame("after a reload");
  await browser.page.keyboard.press("Escape");
  await settledPixels(browser.page);
  await browser.page.waitForTimeout(1000);
});

test("a new browser on the same profile still has the saved game", async () => {
  const { port } = browser;
  await browser.close();
  // The same origin (port included) as before: stored data belongs to its origin.
  browser = await openBrowser(profile, port);
  await loadGame(browser.page, browser.url);
  await continueSavedGame("in a new browser");
  assert.ok(!browser.log.some((l) => l.startsWith("Saving:")), explain("a copy failed"));
});

test("hiding the page saves the level in play: a browser closed then still has it", async () => {
  const { page } = browser;
  const savedBefore = seen.moved;
  await page.keyboard.down("ArrowRight");
  await page.waitForTimeout(400);
  await page.keyboard.up("ArrowRight");
  seen.moved = await settledPixels(page);
  assert.ok(differingShare(savedBefore, seen.moved) > 0.01, explain("the ball did not move on"));
  // What the browser does when the tab goes to the background or is being closed.
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForFunction(() => !Module.koloCopying, null, { timeout: 5000 });
  const { port } = browser;
  await browser.close();
  browser = await openBrowser(profile, port);
  await loadGame(browser.page, browser.url);
  await continueSavedGame("after the page was hidden and closed");
});

test("a copy the browser refuses is one log line, and the next save copies it all", async () => {
  const { page } = browser;
  const savedBefore = seen.moved;
  // The browser's storage refuses every write (as when it is full) from here on.
  await page.evaluate(() => {
    window.__koloTransaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function refuse() {
      throw new DOMException("storage is full", "QuotaExceededError");
    };
  });
  await page.keyboard.down("ArrowRight");
  await page.waitForTimeout(400);
  await page.keyboard.up("ArrowRight");
  await settledPixels(page);
  await page.keyboard.press("Escape");
  await settledPixels(page);
  await page.waitForTimeout(500);
  const failures = browser.log.filter((l) => l.startsWith("Saving:"));
  assert.equal(failures.length, 1, explain("not one line for the refused copy"));
  assert.match(failures[0], /storage is full/);

  await page.evaluate(() => (IDBDatabase.prototype.transaction = window.__koloTransaction));
  await page.keyboard.press("Enter");
  await page.waitForTimeout(1500);
  // Up and over: the first roll may have brought it up against level 1's first wall.
  await page.keyboard.down("ArrowRight");
  await page.keyboard.down("ArrowUp");
  await page.waitForTimeout(700);
  await page.keyboard.up("ArrowUp");
  await page.keyboard.up("ArrowRight");
  seen.moved = await settledPixels(page);
  assert.ok(differingShare(savedBefore, seen.moved) > 0.01, explain("the ball did not move on"));
  await page.keyboard.press("Escape");
  await settledPixels(page);
  await page.waitForTimeout(1000);
  await page.reload();
  await loadGame(page, browser.url);
  await continueSavedGame("after a refused copy");
});

test("Exit on the menu ends the game; a key on the page starts it again, save kept", async () => {
  const { page } = browser;
  seen.moved = await settledPixels(page);
  await page.keyboard.press("Escape");
  await settledPixels(page);
  await page.keyboard.press("q");
  await page.waitForFunction(() => document.body.dataset.kolo === "ended", null, {
    timeout: 5000,
  });
  assert.equal(await page.isVisible("#ended"), true);
  await Promise.all([page.waitForEvent("load"), page.keyboard.press("Enter")]);
  await page.waitForFunction(() => document.body.dataset.kolo !== undefined, null, {
    timeout: 30000,
  });
  assert.equal(await page.evaluate(() => document.body.dataset.kolo), "running");
  await continueSavedGame("after Exit");
});

test("a page that could not read the stored data never writes over it", async () => {
  const { page } = browser;
  // With "?unreadable" the first opening of IndexedDB fails (the read-in at start); any
  // later one would work, so a copy out would replace the stored game with this page's.
  await page.addInitScript(() => {
    if (location.search !== "?unreadable") return;
    const open = indexedDB.open.bind(indexedDB);
    let first = true;
    indexedDB.open = (...args) => {
      if (!first) return open(...args);
      first = false;
      throw new DOMException("read refused", "UnknownError");
    };
  });
  await loadGame(page, browser.url + "?unreadable");
  assert.ok(
    browser.log.some((l) => l.startsWith("Saving: the browser's stored data could not be read")),
    explain("the failed read-in was not reported"),
  );
  assert.equal(differingShare(seen.menu, await settledPixels(page)), 0, explain("not empty"));
  await page.keyboard.press("Enter");
  await page.waitForTimeout(1500);
  await page.keyboard.press("Escape");
  await settledPixels(page);
  await page.waitForTimeout(500);
  const skipped = browser.log.filter((l) => l.startsWith("Saving: the stored data was never"));
  assert.equal(skipped.length, 1, explain("the skipped copy is not one line"));

  await loadGame(page, browser.url);
  await continueSavedGame("after a page that could not read its data");
});

/** Waits until the game has laid itself out for a canvas of the page's size now. */
async function laidOutForPage(page) {
  await page.waitForFunction(() => {
    const l = Module.koloLayout;
    const c = document.getElementById("canvas");
    return l && l.width === c.width && l.height === c.height &&
      c.width === window.innerWidth;
  }, null, { timeout: 5000 });
  return layoutOf(page);
}

test("the page lays the game out for its window: wide in a landscape one, and back", async () => {
  const { page } = browser;
  const upright = await laidOutForPage(page);
  assert.equal(upright.arrangement, "handset", explain("660 x 900 is no handset"));
  assert.equal(upright.scale, 2);
  const uprightView = await settledPixels(page);
  await page.setViewportSize({ width: 1280, height: 720 });
  const wide = await laidOutForPage(page);
  assert.deepEqual([wide.x, wide.y, wide.canvasWidth, wide.canvasHeight], [0, 0, 1280, 720]);
  assert.ok(wide.pageCovered);
  assert.equal(wide.arrangement, "wide", explain("1280 x 720 is not wide"));
  assert.equal(wide.scale, 5);
  assert.equal(wide.sideScale, 2);
  // Centred: the bezel (152 at 5) and the side (158 at 2) from x 102.
  assert.equal(wide.rootLeft, 102);
  const view = await settledPixels(page);
  assert.equal(view.width, 660 - 2, "the play view 132 x 5 across (less the edge kept out)");
  assert.ok(shareOfColour(view, SKY) > 0.2, explain("no level on the large screen"));
  // The keypad answers the mouse where it now is: back to the menu, then Down and Up.
  await page.keyboard.press("Escape");
  const menu = await settledPixels(page);
  await page.mouse.click(...await keyCentre(2, 1));
  assert.ok(differingShare(menu, await settledPixels(page)) > 0.02, explain("Down did nothing"));
  await page.mouse.click(...await keyCentre(0, 1));
  assert.equal(differingShare(menu, await settledPixels(page)), 0, explain("Up did not undo"));
  await page.setViewportSize({ width: 660, height: 900 });
  const back = await laidOutForPage(page);
  assert.deepEqual([back.arrangement, back.scale, back.rootLeft, back.rootTop],
                   [upright.arrangement, upright.scale, upright.rootLeft, upright.rootTop]);
  assert.equal(uprightView.width, (await screenPixels(page)).width);
});

test("the browser's language chooses the game's words and the page's, and ?lang holds one",
  async () => {
    // The menu's white words on its blue bar tell one language's menu from another's.
    const whiteWords = (shot) => shareOfColour(shot, [255, 255, 255], 20);
    const seenWords = {};
    for (const [locale, query, spoken, button, lang] of [
      ["en-US", "", "en", "Full screen", "en"],
      ["de-DE", "", "de", "Vollbild", "de"],
      ["ru-RU", "", "ru", "Полный экран", "ru"],
      ["de-AT", "", "de", "Vollbild", "de"],
      ["fr-FR", "", "en", "Full screen", "en"],
      ["de-DE", "?lang=ru", "ru", "Полный экран", "ru"],
    ]) {
      const folder = mkdtempSync(join(tmpdir(), "kolo-web-language-"));
      const other = await openBrowser(folder, 0, { locale });
      try {
        await loadGame(other.page, other.url + query);
        const what = `${locale}${query}:\n${other.log.join("\n")}`;
        assert.equal(await other.page.evaluate(() => Module.koloLanguage), spoken, what);
        assert.equal(await other.page.textContent("#full"), button, what);
        assert.equal(await other.page.evaluate(() => document.documentElement.lang), lang, what);
        seenWords[locale + query] = whiteWords(await settledPixels(other.page));
      } finally {
        await other.close();
        rmSync(folder, { recursive: true, force: true });
      }
    }
    const english = seenWords["en-US"];
    assert.equal(seenWords["fr-FR"], english, "a language the game does not speak shows English");
    assert.notEqual(seenWords["de-DE"], english, "the German menu shows English words");
    assert.notEqual(seenWords["ru-RU"], english, "the Russian menu shows English words");
    assert.equal(seenWords["de-AT"], seenWords["de-DE"], "Austrian German is German");
    assert.equal(seenWords["de-DE?lang=ru"], seenWords["ru-RU"], "?lang=ru shows Russian");
  });

test("F11, Alt+Enter and the page's button take it to full screen and back, laid out each time",
  async () => {
    const { page } = browser;
    const before = await laidOutForPage(page);
    const shown = await settledPixels(page);
    for (const [what, toggle] of [
      ["F11", () => page.keyboard.press("F11")],
      ["Alt+Enter", () => page.keyboard.press("Alt+Enter")],
      ["the button", () => page.click("#full")],
    ]) {
      await toggle();
      await page.waitForFunction(() => document.fullscreenElement !== null, null, {
        timeout: 5000,
      });
      const full = await laidOutForPage(page);
      // Not shifted, not cut off: the canvas is the whole page and the game laid out for it.
      assert.deepEqual([full.x, full.y], [0, 0], explain(`${what}: the canvas moved`));
      assert.ok(full.pageCovered, explain(`${what}: the canvas does not cover the page`));
      await toggle();
      await page.waitForFunction(() => document.fullscreenElement === null, null, {
        timeout: 5000,
      });
      const after = await laidOutForPage(page);
      assert.deepEqual(
        [after.arrangement, after.scale, after.rootLeft, after.rootTop, after.canvasWidth],
        [before.arrangement, before.scale, before.rootLeft, before.rootTop, before.canvasWidth],
        explain(`${what}: the second press did not bring the page back`),
      );
      assert.equal(differingShare(shown, await settledPixels(page)), 0, explain(`${what}: moved`));
    }
    // None of these keys reached the game: the menu is as it was.
    assert.ok(!browser.log.some((l) => /page error/.test(l)), explain("an error on the page"));
  });

test("on a screen of two pixels a point the game fills the page as on one of one", async () => {
  // Its own browser, on a screen of twice the density: the page is 1280 x 720 points.
  const dense = mkdtempSync(join(tmpdir(), "kolo-web-dense-"));
  const twice = await openBrowser(dense, 0, {
    viewport: { width: 1280, height: 720 }, deviceScaleFactor: 2,
  });
  try {
    const { page } = twice;
    await loadGame(page, twice.url);
    await page.waitForFunction(() => Module.koloLayout?.width === window.innerWidth, null, {
      timeout: 5000,
    });
    const l = await layoutOf(page);
    // Laid out as for 1280 x 720 points, the canvas over the whole page.
    assert.deepEqual([l.arrangement, l.scale, l.sideScale, l.rootLeft, l.rootTop],
                     ["wide", 5, 2, 102, 39]);
    assert.ok(l.pageCovered);
    // Where that layout has the screen (from 152, 129 for 660 x 480 points) the page shows
    // the menu, and the banner strip runs along the page's foot: the picture fills the
    // page, not a corner of it.
    const menu = await pixelsOf(page, { x: 160, y: 140, width: 640, height: 460 });
    assert.ok(shareOfColour(menu, MENU_PAPER) > 0.4,
              `no menu where the layout has the screen\npage log:\n${twice.log.join("\n")}`);
    const banner = await pixelsOf(page, { x: 0, y: 705, width: 1280, height: 12 });
    assert.ok(shareOfColour(banner, [52, 56, 72], 8) < 0.5, "no banner along the page's foot");
    // And the mouse reaches the keys where they are drawn: Down moves the menu.
    const { toPage } = await sidePlace(page);
    await page.mouse.click(...toPage(10 + 46 + 20, 150 + 32 * 2 + 14));
    await page.waitForTimeout(400);
    const moved = await pixelsOf(page, { x: 160, y: 140, width: 640, height: 460 });
    assert.ok(differingShare(menu, moved) > 0.02, "a click on the Down key did nothing");
  } finally {
    await twice.close();
    rmSync(dense, { recursive: true, force: true });
  }
});
