#!/usr/bin/env bash
# Plays the browser build (build/web, from scripts/build-web.sh) in Debian's chromium,
# headless, driven by playwright-core from the committed lockfile: installs chromium and
# the driver when missing, then runs the tests in tests/web with node's test runner.
# `--measure` also prints the figures of tests/web/measure.mjs.
set -euo pipefail
cd "$(dirname "$0")/.."
MEASURE=""
[ "${1:-}" = "--measure" ] && MEASURE=1

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
need=()
command -v chromium >/dev/null || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
command -v node >/dev/null || need+=(nodejs)
if [ ${#need[@]} -gt 0 ]; then
  echo "web-test: installing ${need[*]}" >&2
  $SUDO apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${need[@]}" >&2
fi
for f in index.html kolo.js kolo.wasm kolo.data kolo_words.js; do
  [ -f "build/web/$f" ] || { echo "web-test: no build/web/$f (run scripts/build-web.sh)" >&2; exit 2; }
done
cd tests/web
# Exactly the locked driver; its own browser download is never wanted (Debian's is used).
locked=$(node -p 'require("./package-lock.json").packages["node_modules/playwright-core"].version')
have=$(node -p 'try { require("./node_modules/playwright-core/package.json").version } catch { "" }')
if [ "$have" != "$locked" ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
node --test game.test.mjs
if [ -n "$MEASURE" ]; then node measure.mjs; fi
