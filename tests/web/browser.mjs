// Starts Debian's chromium (found on PATH, or KOLO_CHROMIUM) headless through playwright-core.
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";

export function chromiumPath() {
  if (process.env.KOLO_CHROMIUM) return process.env.KOLO_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {
      /* try the next name */
    }
  }
  throw new Error("no chromium on PATH (install Debian's chromium, or set KOLO_CHROMIUM)");
}

/**
 * A persistent browser profile in `profileDir`, so saved games survive a reload and a
 * restart; `options` may set the browser's language (`locale`, "de-DE": navigator.language
 * and its list; en-US unless set), another viewport or a deviceScaleFactor (a high-density
 * screen).
 */
export async function launch(profileDir, options = {}) {
  return chromium.launchPersistentContext(profileDir, {
    executablePath: chromiumPath(),
    headless: true,
    locale: "en-US",
    viewport: { width: 660, height: 900 },
    ...options,
    args: [
      "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
    ],
  });
}
