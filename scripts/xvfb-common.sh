# Shared start of the real-window tests (sourced, not run): NAME and BIN must be set.
# Defines fail(), checks the program and the X tools, and gives the run a scratch WORK
# folder as its home, so nothing of the run lands in the real one.
fail() {
  echo "$NAME: FAILED: $*"
  exit 1
}

[ -x "$BIN" ] || fail "$BIN is not built"
for tool in xvfb-run xdotool import convert; do
  command -v "$tool" > /dev/null || fail "$tool is not installed"
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share"
export XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache"
mkdir -p "$HOME"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER KOLO_DATA_DIR
