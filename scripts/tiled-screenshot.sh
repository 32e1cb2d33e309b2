#!/usr/bin/env bash
# Takes the README's picture of a level open in Tiled: exports the level (default
# assets/Level/level_1.json), opens it in Tiled in a virtual display (Xvfb) at twice
# its size, and saves a screenshot (default docs/tiled/level_in_tiled.png). Needs tiled,
# xvfb-run, xdotool and ImageMagick's import, and an existing build (KOLO_BUILD_DIR,
# default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
LEVEL=${1:-assets/Level/level_1.json}
OUT=${2:-docs/tiled/level_in_tiled.png}
TOOL="${KOLO_BUILD_DIR:-build/release}/app/kolo-level"
for program in tiled xvfb-run xdotool import; do
  command -v "$program" >/dev/null || { echo "tiled-screenshot: $program is not installed" >&2; exit 2; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
MAP="$WORK/$(basename "$LEVEL" .json).tmj"
"$TOOL" export-tiled "$LEVEL" -o "$MAP" >/dev/null
WIDTH=$(grep -m1 '"mTileMapWidth"' "$LEVEL" | tr -dc 0-9)
HEIGHT=$(grep -m1 '"mTileMapHeight"' "$LEVEL" | tr -dc 0-9)
# Tiled opens a map with the zoom and centre its session remembers for the file.
mkdir -p "$WORK/home/.local/share/tiled" "$WORK/home/run"
chmod 700 "$WORK/home/run"
cat >"$WORK/home/.local/share/tiled/default.tiled-session" <<JSON
{"activeFile": "", "openFiles": [], "project": "", "recentFiles": [],
 "expandedProjectPaths": [],
 "fileStates": {"$MAP": {"scale": 2, "selectedLayer": 0,
                         "viewCenter": {"x": $((WIDTH * 6)), "y": $((HEIGHT * 6))}}}}
JSON
cat >"$WORK/shoot.sh" <<SH
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/config" XDG_RUNTIME_DIR="$WORK/home/run"
tiled >"$WORK/tiled.log" 2>&1 &
pid=\$!
window=\$(xdotool search --sync --onlyvisible --class tiled | head -1)
xdotool windowsize "\$window" 1440 810 windowmove "\$window" 0 0
sleep 2
# The empty project panel on the left gives its room to the map: its close button.
xdotool mousemove 252 31 click 1 mousemove 1439 809
sleep 1
# Opened once the window has its size, so that the session's centre is the view's centre;
# a second tiled hands the file to the running one.
tiled "$MAP" >>"$WORK/tiled.log" 2>&1
sleep 2
import -window root -crop 1440x810+0+0 "$WORK/shot.png"
kill \$pid
SH
timeout 60 xvfb-run -a -s '-screen 0 1440x810x24' bash "$WORK/shoot.sh"
mkdir -p "$(dirname "$OUT")"
cp "$WORK/shot.png" "$OUT"
echo "$OUT"
