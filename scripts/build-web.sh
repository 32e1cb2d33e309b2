#!/usr/bin/env bash
# Builds Kolo for the browser into build/web/ (index.html, kolo.js, kolo.wasm, kolo.data,
# kolo_words.js: the page's own words in every language):
# installs what is missing (emscripten and friends), builds the libraries once into a cache
# outside the repository (scripts/build-web-deps.sh), then the game from the same sources
# as the desktop. `--serve [PORT]` then serves build/web on localhost (default port 8080).
set -euo pipefail
cd "$(dirname "$0")/.."

SERVE=""
PORT=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) SERVE=1; if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then PORT=$2; shift; fi ;;
    -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "build-web: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

PREFIX=$(./scripts/build-web-deps.sh | tail -n 1)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
OUT=build/web
CMAKE_DIR=build/web-cmake
# The logs go beside the build folder: on a fresh clone there is no build/ yet.
mkdir -p build
emcmake cmake -S . -B "$CMAKE_DIR" -DCMAKE_BUILD_TYPE=Release -DKOLO_BUILD_TESTS=OFF \
  -DKOLO_BUILD_BENCH=OFF "-DCMAKE_PREFIX_PATH=$PREFIX" "-DCMAKE_FIND_ROOT_PATH=$PREFIX" \
  >"$CMAKE_DIR.configure.log" 2>&1 \
  || { tail -n 30 "$CMAKE_DIR.configure.log" >&2; exit 1; }
cmake --build "$CMAKE_DIR" -j "${KOLO_JOBS:-$(nproc)}" --target kolo >"$CMAKE_DIR.build.log" 2>&1 \
  || { grep -E 'error' "$CMAKE_DIR.build.log" | head -n 30 >&2; tail -n 10 "$CMAKE_DIR.build.log" >&2; exit 1; }

mkdir -p "$OUT"
for f in kolo.js kolo.wasm kolo.data kolo_words.js; do cp "$CMAKE_DIR/app/$f" "$OUT/$f"; done
cp web/index.html "$OUT/index.html"
echo "build-web: built $OUT ($(du -ch "$OUT"/kolo.* | tail -n 1 | cut -f1) before compression)"

if [ -n "$SERVE" ]; then
  echo "build-web: serving on http://localhost:$PORT/ (Ctrl+C stops)"
  exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$OUT"
fi
