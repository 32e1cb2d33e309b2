#!/usr/bin/env bash
# Smoke test in a real window: under Xvfb, runs the engine's smoke program, presses the
# Right arrow through the X server with xdotool, and checks both the program's own frame
# capture and a grab of the window from the X server. Exits non-zero with one line
# starting "xvfb-smoke: FAILED" on any failure.
# Usage: scripts/xvfb-smoke.sh <build folder>   (the plain build, not the sanitizer one)
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${1:-build/release}
BIN="$BUILD_DIR/tests/smoke/kolo_smoke"

NAME=xvfb-smoke
# shellcheck source=scripts/xvfb-common.sh
. scripts/xvfb-common.sh
export KOLO_DATA_DIR="$WORK/data"

# Runs inside the X server started by xvfb-run.
cat > "$WORK/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -uo pipefail
BIN=$1
WORK=$2
"$BIN" "$WORK/capture.png" 15 > "$WORK/smoke.log" 2>&1 &
PID=$!
WID=$(timeout 15 xdotool search --sync --name '^Kolo$' | head -n 1)
if [ -z "$WID" ]; then
  echo "no window titled Kolo appeared" > "$WORK/reason"
  kill "$PID" 2> /dev/null
  wait "$PID" 2> /dev/null
  exit 1
fi
# Give the window the pointer and the focus (there is no window manager), then press.
xdotool mousemove --window "$WID" 10 10 > /dev/null 2>&1
xdotool windowfocus --sync "$WID" > /dev/null 2>&1
sleep 0.3
xdotool keydown Right
sleep 0.3
xdotool keyup Right
# The program stays up 1.5 s after it saw the key; grab the window meanwhile.
for _ in 1 2 3 4 5 6 7 8 9 10; do
  grep -q 'captured frame checked' "$WORK/smoke.log" && break
  sleep 0.2
done
import -window "$WID" "$WORK/screen.png" 2> /dev/null
wait "$PID"
INSIDE
chmod +x "$WORK/inside.sh"

xvfb-run -a -s '-screen 0 1024x768x24' "$WORK/inside.sh" "$BIN" "$WORK"
STATUS=$?
cat "$WORK/smoke.log" 2> /dev/null
[ -f "$WORK/reason" ] && fail "$(cat "$WORK/reason")"
[ "$STATUS" -eq 0 ] || fail "the smoke program ended with status $STATUS"
grep -q 'captured frame checked' "$WORK/smoke.log" || fail "the smoke program did not check its frame"

[ -f "$WORK/screen.png" ] || fail "could not grab the window from the X server"
pixel() {
  convert "$WORK/screen.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:
}
CENTRE=$(pixel 132 96)
CORNER=$(pixel 4 4)
[ "$CENTRE" = "255,0,0" ] || fail "window grab: centre pixel is $CENTRE, not the red square"
[ "$CORNER" = "176,224,240" ] || fail "window grab: corner pixel is $CORNER, not the clear colour"
echo "xvfb-smoke: passed (window opened, key reached the keyboard state, frame checked)"
