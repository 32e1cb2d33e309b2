#!/usr/bin/env bash
# Builds Kolo if needed (installing missing Debian packages) and starts it.
# With no display (no DISPLAY or WAYLAND_DISPLAY), it runs the rules headless instead:
# kolo-sim on the first level, printing the ball's state for three seconds of play.
set -euo pipefail
cd "$(dirname "$0")/.."
KOLO_SKIP_TESTS=1 ./scripts/setup.sh >/dev/null
BUILD_DIR=${KOLO_BUILD_DIR:-build/release}
if [ -x "$BUILD_DIR/app/kolo" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$BUILD_DIR/app/kolo" "$@"
fi
if [ -x "$BUILD_DIR/app/kolo" ]; then
  echo "run: no display here; to see the game run: xvfb-run -a $BUILD_DIR/app/kolo --screenshot shot.png" >&2
fi
exec "$BUILD_DIR/app/kolo-sim" --level assets/Level/level_1.json --steps 90 "$@"
