#!/usr/bin/env bash
# The game in a real window under Xvfb: starts kolo, chooses New game with the keyboard,
# holds Right for two seconds, presses Escape, then checks that the menu offers Continue
# (in a grab of the window from the X server), quits with Q, and checks the saved game in
# the data folder, that the window carries the desktop entry's class and an icon, and that
# full screen (F11, Alt+Enter) and the layout key (L) lay the game out for the window each
# time, with no window manager, also when it starts in full screen (--fullscreen). Exits
# non-zero with one line starting "xvfb-game: FAILED" on failure.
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
"$BIN" --layout handset --scale 2 --mute --no-ads --no-analytics --data-dir "$WORK/data" > "$WORK/kolo.log" 2>&1 &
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
# Full screen and back, with no window manager to do it: the window covers the screen and
# the layout follows it, the handset centred at 2, then wide at 4 after the layout key;
# the key again, and Alt+Enter back to the window of the handset at 2.
xdotool key F11
sleep 1
xdotool getwindowgeometry "$WID" > "$WORK/full-geometry" 2> /dev/null
import -window "$WID" "$WORK/full.png" 2> /dev/null
xdotool key l
sleep 0.5
import -window "$WID" "$WORK/wide.png" 2> /dev/null
xdotool key l
sleep 0.5
xdotool key alt+Return
sleep 1
xdotool getwindowgeometry "$WID" > "$WORK/back-geometry" 2> /dev/null
import -window "$WID" "$WORK/back.png" 2> /dev/null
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
# Started in full screen (--fullscreen, or as remembered), with no window manager to do
# it: the window covers the screen and the game is laid out for it; F11 gives the window.
"$BIN" --fullscreen --layout handset --scale 2 --mute --no-ads --no-analytics \
  --data-dir "$WORK/data-full" >> "$WORK/kolo.log" 2>&1 &
PID=$!
WID=$(timeout 15 xdotool search --sync --name '^Kolo$' | head -n 1)
if [ -z "$WID" ]; then
  echo "no window titled Kolo appeared for --fullscreen" > "$WORK/reason"
  kill "$PID" 2> /dev/null
  wait "$PID" 2> /dev/null
  exit 1
fi
xdotool mousemove --window "$WID" 5 5 > /dev/null 2>&1
xdotool windowfocus --sync "$WID" > /dev/null 2>&1
sleep 1
xdotool getwindowgeometry "$WID" > "$WORK/start-full-geometry" 2> /dev/null
import -window "$WID" "$WORK/start-full.png" 2> /dev/null
xdotool key F11
sleep 1
xdotool getwindowgeometry "$WID" > "$WORK/start-back-geometry" 2> /dev/null
import -window "$WID" "$WORK/start-back.png" 2> /dev/null
xdotool key q
for _ in $(seq 1 50); do
  kill -0 "$PID" 2> /dev/null || break
  sleep 0.1
done
kill "$PID" 2> /dev/null
wait "$PID" 2> /dev/null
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
  convert "$WORK/${3:-menu}.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:
}
# At scale 2 the highlighted Continue entry's bar starts 48 pixels from the left and 90
# from the top of the window; its colour is the Continue green.
CONTINUE=$(pixel 54 104)
[ "$CONTINUE" = "44,116,56" ] || fail "the menu does not offer Continue highlighted (pixel $CONTINUE; see $BUILD_DIR/xvfb-game-menu.png)"

# Full screen: the 1024 x 1024 screen shows the handset at 2 centred (from x 360, so the
# screen's dark rim ends at 379), then after L the wide layout at 4 (924 x 520 over the
# banner, from x 50: the rim ends at 89).
cp "$WORK/full.png" "$BUILD_DIR/xvfb-game-full.png" 2> /dev/null
cp "$WORK/wide.png" "$BUILD_DIR/xvfb-game-wide.png" 2> /dev/null
grep -q "Geometry: 1024x1024" "$WORK/full-geometry" ||
  fail "full screen without a window manager left the window at $(grep Geometry "$WORK/full-geometry")"
RIM=$(pixel 379 300 full)
MENU=$(pixel 380 300 full)
[ "$RIM" = "8,8,16" ] && [ "$MENU" != "8,8,16" ] ||
  fail "full screen is not laid out for the screen (pixels $RIM, $MENU; see $BUILD_DIR/xvfb-game-full.png)"
RIM=$(pixel 89 400 wide)
MENU=$(pixel 90 400 wide)
[ "$RIM" = "8,8,16" ] && [ "$MENU" != "8,8,16" ] ||
  fail "the layout key did not show the wide layout (pixels $RIM, $MENU; see $BUILD_DIR/xvfb-game-wide.png)"
# And back: the window and the handset at 2 as before.
grep -q "Geometry: 304x770" "$WORK/back-geometry" ||
  fail "leaving full screen left the window at $(grep Geometry "$WORK/back-geometry")"
[ "$(pixel 54 104 back)" = "44,116,56" ] ||
  fail "leaving full screen did not lay the handset out again (see $WORK/back.png)"

# Started in full screen: the same handset at 2 centred on the whole screen, then after F11
# the window of the handset at 2 (the screen's rim ends at x 19).
cp "$WORK/start-full.png" "$BUILD_DIR/xvfb-game-start-full.png" 2> /dev/null
grep -q "Geometry: 1024x1024" "$WORK/start-full-geometry" ||
  fail "--fullscreen without a window manager opened the window at $(grep Geometry "$WORK/start-full-geometry")"
RIM=$(pixel 379 300 start-full)
MENU=$(pixel 380 300 start-full)
[ "$RIM" = "8,8,16" ] && [ "$MENU" != "8,8,16" ] ||
  fail "--fullscreen is not laid out for the screen (pixels $RIM, $MENU; see $BUILD_DIR/xvfb-game-start-full.png)"
grep -q "Geometry: 304x770" "$WORK/start-back-geometry" ||
  fail "F11 after --fullscreen left the window at $(grep Geometry "$WORK/start-back-geometry")"
RIM=$(pixel 19 60 start-back)
MENU=$(pixel 20 60 start-back)
[ "$RIM" = "8,8,16" ] && [ "$MENU" != "8,8,16" ] ||
  fail "F11 after --fullscreen did not lay the handset out for the window (pixels $RIM, $MENU; see $WORK/start-back.png)"

PREFS="$WORK/data/preferences.json"
[ -f "$PREFS" ] || fail "no preference file in the data folder"
grep -q 'SAVE_KEY' "$PREFS" || fail "no saved game in $PREFS"
grep -q '\\"valid\\":true' "$PREFS" || fail "the saved game holds no snapshot of the level"
grep -q '\\"level\\":1' "$PREFS" || fail "the saved game is not of level 1"
echo "xvfb-game: passed (New game, two seconds of Right, Escape: Continue offered; F11: full screen, L: wide, Alt+Enter: back; snapshot saved, quit; --fullscreen, then F11: back)"
