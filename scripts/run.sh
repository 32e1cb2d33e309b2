#!/usr/bin/env bash
# Builds the game if needed and starts it: installs only the Debian packages the game
# itself needs (those missing: the compiler, CMake and the libraries it links, with no
# test, benchmark, Xvfb or image tools; scripts/setup.sh is the developer's full set),
# builds the program kolo alone (no tests, no benchmarks) and says what it is doing.
# With no display (no DISPLAY or WAYLAND_DISPLAY) it says how to play it under Xvfb and
# writes a headless screenshot of the menu instead, printing its path.
# Options are passed on to kolo (see build/release/app/kolo --help).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  g++ make cmake pkgconf
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcli11-dev libfontconfig-dev fonts-dejavu-core
  gettext
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "run: installing what the game needs: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${KOLO_BUILD_DIR:-build/release}
JOBS=${KOLO_JOBS:-$(nproc)}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  # A build folder of setup.sh's (tests and benchmarks on) is used as it is: only the
  # game is built from it here.
  echo "run: configuring $BUILD_DIR (the game only)"
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DKOLO_BUILD_TESTS=OFF \
    -DKOLO_BUILD_BENCH=OFF >/dev/null
fi
echo "run: building kolo in $BUILD_DIR with $JOBS jobs (a first build takes some minutes)"
cmake --build "$BUILD_DIR" -j "$JOBS" --target kolo
KOLO="$BUILD_DIR/app/kolo"
if [ ! -x "$KOLO" ]; then
  echo "run: $KOLO was not built; see ./scripts/setup.sh" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: starting $KOLO"
  exec "$KOLO" "$@"
fi
SHOT="${TMPDIR:-/tmp}/kolo-menu.png"
"$KOLO" --headless --frames 60 --screenshot "$SHOT" "$@"
echo "run: no display here. To play in a virtual one: xvfb-run -a -s '-screen 0 1024x1024x24' $KOLO"
echo "run: a headless screenshot of the menu is at $SHOT"
