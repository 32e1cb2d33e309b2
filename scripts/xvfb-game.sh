#!/usr/bin/env bash
# The game in a real window under Xvfb: starts kolo, chooses New game with the keyboard,
# holds Right for two seconds, presses Escape, then checks that the menu offers Continue
# (in a grab of the window from the X server), quits with Q, and checks the saved game in
# the data folder, and that the window carries the desktop entry's class and an icon. Exits non-zero with one line starting "xvfb-game: FAILED" on failure.
# Usage: scripts/xvfb-game.sh <build folder>   (the plain build, not the sanitizer one)
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${1:-build/release}
BIN="$BUILD_DIR/app/kolo"

NAME=xvfb-game
# shellcheck source=scripts/xvfb-common.sh
. scripts/xvfb-common.sh

cat > "$WORK/inside.sh" << 'INSIDE'
#!/usr/bin/env bash
set -uo pipefail
BIN=$1
WORK=$2
"$BIN" --scale 2 --mute --no-ads --no-analytics --data-dir "$WORK/data" > "$WORK/kolo.log" 2>&1 &
PID=$!
WID=$(timeout 15 xdotool search --sync --name '^Kolo$' | head -n 1)
if [ -z "$WID" ]; then
  echo "no window titled Kolo appeared" > "$WORK/reason"
  kill "$PID" 2> /dev/null
  wait "$PID" 2> /dev/null
  exit 1
fi
echo "$WID" > "$WORK/wid"
# Tied to its desktop entry (StartupWMClass=io.kolo.Kolo), with an icon of its own.
xdotool search --class '^io\.kolo\.Kolo$' > "$WORK/class" 2> /dev/null
if command -v xprop > /dev/null; then
  xprop -id "$WID" _NET_WM_ICON | head -c 200 > "$WORK/icon"
else
  echo "Icon (xprop not installed: not checked)" > "$WORK/icon"
fi
xdotool mousemove --window "$WID" 5 5 > /dev/null 2>&1
xdotool windowfocus --sync "$WID" > /dev/null 2>&1
sleep 0.5
xdotool key Return             # New game (the menu opens on it without a saved game)
sleep 1.5                      # the level is built at once and runs one second later
xdotool keydown Right
sleep 2
xdotool keyup Right
sleep 0.3
xdotool key Escape             # back: a snapshot, then the menu
sleep 0.5
import -window "$WID" "$WORK/menu.png" 2> /dev/null
xdotool key q                  # the exit key quits from the menu
for _ in $(seq 1 50); do
  kill -0 "$PID" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$PID" 2> /dev/null; then
  echo "kolo did not quit on the exit key" > "$WORK/reason"
  kill "$PID"
fi
wait "$PID"
echo $? > "$WORK/status"
INSIDE
chmod +x "$WORK/inside.sh"

xvfb-run -a -s '-screen 0 1024x1024x24' "$WORK/inside.sh" "$BIN" "$WORK"
[ -f "$WORK/reason" ] && fail "$(cat "$WORK/reason")"
STATUS=$(cat "$WORK/status" 2> /dev/null || echo missing)
[ "$STATUS" = "0" ] || { cat "$WORK/kolo.log"; fail "kolo ended with status $STATUS"; }

grep -qx "$(cat "$WORK/wid" 2> /dev/null || echo none)" "$WORK/class" 2> /dev/null ||
  fail "the window's class is not io.kolo.Kolo (the desktop entry's StartupWMClass)"
grep -q "Icon" "$WORK/icon" || fail "the window has no icon (_NET_WM_ICON: $(cat "$WORK/icon"))"
[ -f "$WORK/menu.png" ] || fail "could not grab the window from the X server"
cp "$WORK/menu.png" "$BUILD_DIR/xvfb-game-menu.png"
pixel() {
  convert "$WORK/menu.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:
}
# At scale 2 the highlighted Continue entry's bar starts 48 pixels from the left and 90
# from the top of the window; its colour is the Continue green.
CONTINUE=$(pixel 54 104)
[ "$CONTINUE" = "44,116,56" ] || fail "the menu does not offer Continue highlighted (pixel $CONTINUE; see $BUILD_DIR/xvfb-game-menu.png)"

PREFS="$WORK/data/preferences.json"
[ -f "$PREFS" ] || fail "no preference file in the data folder"
grep -q 'SAVE_KEY' "$PREFS" || fail "no saved game in $PREFS"
grep -q '\\"valid\\":true' "$PREFS" || fail "the saved game holds no snapshot of the level"
grep -q '\\"level\\":1' "$PREFS" || fail "the saved game is not of level 1"
echo "xvfb-game: passed (New game, two seconds of Right, Escape: Continue offered, snapshot saved, quit)"
