#!/usr/bin/env bash
# Builds Kolo if needed (installing missing Debian packages) and starts the game.
# With no display (no DISPLAY or WAYLAND_DISPLAY) it says how to play it under Xvfb and
# writes a headless screenshot of the menu instead, printing its path.
# Options are passed on to kolo (see build/release/app/kolo --help).
set -euo pipefail
cd "$(dirname "$0")/.."
KOLO_SKIP_TESTS=1 ./scripts/setup.sh >/dev/null
BUILD_DIR=${KOLO_BUILD_DIR:-build/release}
KOLO="$BUILD_DIR/app/kolo"
if [ ! -x "$KOLO" ]; then
  echo "run: $KOLO was not built; see ./scripts/setup.sh" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$KOLO" "$@"
fi
SHOT="${TMPDIR:-/tmp}/kolo-menu.png"
"$KOLO" --headless --frames 60 --screenshot "$SHOT" "$@"
echo "run: no display here. To play in a virtual one: xvfb-run -a -s '-screen 0 1024x1024x24' $KOLO"
echo "run: a headless screenshot of the menu is at $SHOT"
