#!/usr/bin/env bash
# Draws every shipped level (assets/Level/level_N.json) with kolo-level draw into
# docs/levels/level_N.png, the pictures the README shows. Run it again after changing a
# level or the art; it uses an existing build (KOLO_BUILD_DIR, default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KOLO_BUILD_DIR:-build/release}
TOOL="$BUILD_DIR/app/kolo-level"
if [ ! -x "$TOOL" ]; then
  echo "draw-levels: $TOOL is not built; build first (cmake --build $BUILD_DIR)" >&2
  exit 2
fi
mkdir -p docs/levels
for level in assets/Level/level_*.json; do
  name=$(basename "$level" .json)
  "$TOOL" draw "$level" -o "docs/levels/$name.png" --scale 1
  echo "docs/levels/$name.png"
done
