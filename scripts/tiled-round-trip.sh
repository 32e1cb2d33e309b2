#!/usr/bin/env bash
# Carries every shipped level through the Tiled editor and back: kolo-level export-tiled,
# a headless save by Tiled itself (tiled --export-map json, into another folder), then
# kolo-level import-tiled, which must give the level file back byte for byte. Uses an
# existing build (first argument, else KOLO_BUILD_DIR, default build/release). Exits 0
# with a "skipped" line when tiled is not installed; 1 when a level does not come back.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${KOLO_BUILD_DIR:-build/release}}
TOOL="$BUILD_DIR/app/kolo-level"
if [ ! -x "$TOOL" ]; then
  echo "tiled-round-trip: $TOOL is not built; build first (cmake --build $BUILD_DIR)" >&2
  exit 2
fi
if ! command -v tiled >/dev/null; then
  echo "tiled-round-trip: skipped: tiled is not installed (apt-get install --no-install-recommends tiled)"
  exit 0
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home/run" "$WORK/saved"
chmod 700 "$WORK/home/run"
failed=0
for level in assets/Level/level_*.json; do
  name=$(basename "$level" .json)
  "$TOOL" export-tiled "$level" -o "$WORK/$name.tmj" >/dev/null
  env QT_QPA_PLATFORM=offscreen HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/config" \
    XDG_RUNTIME_DIR="$WORK/home/run" \
    tiled --export-map json "$WORK/$name.tmj" "$WORK/saved/$name.tmj" >"$WORK/tiled.log" 2>&1 ||
    { echo "tiled-round-trip: $name: tiled could not save the map:"; cat "$WORK/tiled.log"; failed=1; continue; }
  if "$TOOL" import-tiled "$WORK/saved/$name.tmj" -o "$WORK/$name.json" >/dev/null &&
     cmp -s "$WORK/$name.json" "$level"; then
    echo "tiled-round-trip: $name: the same file again"
  else
    echo "tiled-round-trip: $name: DIFFERS after the round trip through Tiled"
    failed=1
  fi
done
exit $failed
