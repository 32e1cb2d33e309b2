#!/usr/bin/env bash
# Installs the Debian packages Kolo needs (only those missing), configures, builds
# and runs every test. Safe to run again: with everything present it goes straight
# to the build.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcli11-dev libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth xdotool imagemagick
  appstream desktop-file-utils help2man gettext
  dpkg-dev debhelper lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi

BUILD_DIR=${KOLO_BUILD_DIR:-build/release}
JOBS=${KOLO_JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DKOLO_BUILD_TESTS=ON -DKOLO_BUILD_BENCH=ON
cmake --build "$BUILD_DIR" -j "$JOBS"
if [ -z "${KOLO_SKIP_TESTS:-}" ]; then
  # Every temporary folder the tests make goes into one folder of this run, removed after
  # it, so runs never pile folders up in /tmp. (Outside the build tree: the install test
  # must not look like a program of the build tree.)
  TEST_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kolo-tests-XXXXXX")
  status=0
  TMPDIR="$TEST_TMP" ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" || status=$?
  rm -rf "$TEST_TMP"
  exit "$status"
fi
