#!/usr/bin/env bash
# Renders the README's pictures with the game itself, headless: the menu, a level with
# its display, the revive question, the tutorial's keys page, a level in the wide layout
# of a 1280 x 720 window, the German menu there and the Russian tutorial, every shipped
# level from
# kolo-level draw (through scripts/draw-levels.sh, into docs/levels), and an animated GIF
# of a short recorded run (with ImageMagick's convert, when it is installed).
#   scripts/make-pictures.sh [BUILD_DIR]     (default build/release; writes docs/pictures)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
KOLO="$BUILD/app/kolo"
LEVEL_TOOL="$BUILD/app/kolo-level"
OUT=docs/pictures
for program in "$KOLO" "$LEVEL_TOOL"; do
  if [ ! -x "$program" ]; then
    echo "make-pictures: no $program; build first (scripts/setup.sh)" >&2
    exit 2
  fi
done
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# kolo headless on a fresh data folder: shot NAME FRAMES KEYS [more options]
shot() {
  local name=$1 frames=$2 keys=$3
  shift 3
  printf '%b' "$keys" > "$WORK/$name.keys"
  "$KOLO" --headless --frames "$frames" --no-analytics --data-dir "$WORK/data-$name" \
    --keys "$WORK/$name.keys" --screenshot "$OUT/$name.png" "$@" 2> /dev/null
  echo "make-pictures: $OUT/$name.png"
}

shot menu 40 ""
# New game, then roll right and hop once the level runs.
shot level 190 "5 down Return\n6 up Return\n70 down Right\n150 down Up\n158 up Up\n190 up Right\n"
# The tutorial, turned to the page of the pad and keys.
shot keys 20 "3 down Up\n4 up Up\n6 down Return\n7 up Return\n9 down Down\n10 up Down\n"
# The same level as above in a landscape window: the wide layout, chosen for it.
shot wide 190 "5 down Return\n6 up Return\n70 down Right\n150 down Up\n158 up Up\n190 up Right\n" \
  --window 1280x720

# The German menu in the wide layout, and the Russian tutorial's first page.
shot wide_de 40 "" --window 1280x720 --lang de
shot tutorial_ru 20 "3 down Up\n4 up Up\n6 down Return\n7 up Return\n" --lang ru

# The revive question needs a lost game: a small pit of spikes of our own, played with
# the shipped art.
PIT="$WORK/pit-assets"
mkdir -p "$PIT/Level"
for folder in Sprites Sounds Templates Config; do ln -s "$PWD/assets/$folder" "$PIT/$folder"; done
python3 - "$PIT/Level/level_1.json" <<'PY'
import json, sys
w, h = 11, 8
tiles = [0] * (w * h)
for x in range(w):
    tiles[7 * w + x] = 1          # brick floor
for x in range(1, 6):
    tiles[6 * w + x] = 3          # spikes under the start
tiles[6 * w + 9] = 9              # the exit, out of reach
level = {"level": 1, "mStartCol": 3, "mStartRow": 1, "mStartBallSize": 12,
         "mExitPosX": 9, "mExitPosY": 6, "mTotalNumRings": 0,
         "mTileMapWidth": w, "mTileMapHeight": h, "tileMap": tiles, "MoveSpikes": []}
json.dump({"value": level}, open(sys.argv[1], "w"))
PY
shot revive 420 "5 down Return\n6 up Return\n" --assets "$PIT"

# Every shipped level, whole, into docs/levels (the README's gallery).
KOLO_BUILD_DIR="$BUILD" ./scripts/draw-levels.sh

# A short run, recorded and played back frame by frame into a GIF.
if command -v convert > /dev/null && convert -version 2>/dev/null | grep -q ImageMagick; then
  printf '5 down Return\n6 up Return\n70 down Right\n130 down Up\n136 up Up\n200 up Right\n' \
    > "$WORK/run.keys"
  "$KOLO" --headless --frames 200 --no-analytics --no-ads --data-dir "$WORK/data-run" \
    --keys "$WORK/run.keys" --record "$WORK/run.txt" 2> /dev/null
  frames=()
  for frame in $(seq 70 4 200); do
    "$KOLO" --headless --frames "$frame" --no-analytics --no-ads --replay "$WORK/run.txt" \
      --screenshot "$WORK/frame-$frame.png" 2> /dev/null
    frames+=("$WORK/frame-$frame.png")
  done
  # The game view only, at the game's own scale, a frame every 4/60 s.
  convert -delay 7 -loop 0 "${frames[@]}" -crop 264x192+20+36 +repage -layers Optimize \
    "$OUT/replay.gif"
  echo "make-pictures: $OUT/replay.gif"
else
  echo "make-pictures: no ImageMagick convert; no GIF"
fi
