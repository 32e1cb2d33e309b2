#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer,
# libpng, zlib, freetype) from Debian's own sources with emscripten, static, into one
# prefix in a cache outside the repository. The prefix is keyed by the source versions
# and this script's own contents, so it is built once and reused until either changes.
# Prints the prefix on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
need=()
for p in emscripten dpkg-dev nlohmann-json3-dev libcli11-dev nodejs fonts-dejavu-core gettext; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
SRC_LIST=/etc/apt/sources.list.d/kolo-deb-src.sources
if [ ! -f "$SRC_LIST" ] && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && \
   ! grep -qs '^deb-src' /etc/apt/sources.list; then
  echo "build-web-deps: adding Debian's source archive to apt" >&2
  $SUDO tee "$SRC_LIST" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  UPDATE=1
fi
if [ ${#need[@]} -gt 0 ] || [ -n "${UPDATE:-}" ]; then
  $SUDO apt-get update -q >&2
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "build-web-deps: installing ${need[*]}" >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${need[@]}" >&2
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

SOURCES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer libpng1.6 zlib freetype)
versions=""
for s in "${SOURCES[@]}"; do
  v=$(apt-cache showsrc "$s" 2>/dev/null | awk '/^Version:/{print $2; exit}')
  [ -n "$v" ] || { echo "build-web-deps: no source package $s in apt" >&2; exit 1; }
  versions+="$s=$v;"
done
emver=$(emcc --version | head -n1)
# Bump when the build recipe below changes, so a stale prefix is never reused.
RECIPE=1
key=$(printf '%s\n%s\n%s\n' "$versions" "$emver" "$RECIPE" | sha256sum | cut -c1-16)
CACHE=${KOLO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kolo-web}
PREFIX="$CACHE/prefix-$key"
# One build of the cache at a time: a second build (another clone, another terminal) waits
# here, then finds the prefix complete. The lock goes with this process however it ends.
mkdir -p "$CACHE"
exec 9>"$CACHE/lock"
if ! flock -n 9; then
  echo "build-web-deps: waiting for another build of $CACHE" >&2
  flock 9
fi
# nlohmann-json and CLI11 are header-only: the host's headers and CMake packages, copied
# into the prefix so the cross build never searches /usr/include.
copy_headers() {
  mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
  cp -r /usr/include/nlohmann /usr/include/CLI "$PREFIX/include/"
  cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$PREFIX/share/cmake/"
}
if [ -f "$PREFIX/.complete" ]; then
  { [ -d "$PREFIX/include/nlohmann" ] && [ -d "$PREFIX/include/CLI" ]; } || copy_headers
  echo "$PREFIX"
  exit 0
fi

WORK="$CACHE/src-$key"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK" "$PREFIX"
cd "$WORK"
for s in "${SOURCES[@]}"; do
  apt-get source -q --download-only "$s" >&2 || { echo "build-web-deps: cannot fetch source of $s" >&2; exit 1; }
done
for dsc in *.dsc; do dpkg-source -q -x "$dsc" >&2; done

J=${KOLO_JOBS:-$(nproc)}
COMMON=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$PREFIX" "-DCMAKE_FIND_ROOT_PATH=$PREFIX"
        "-DCMAKE_PREFIX_PATH=$PREFIX" -DBUILD_SHARED_LIBS=OFF)
ZLIB=("-DZLIB_LIBRARY=$PREFIX/lib/libz.a" "-DZLIB_INCLUDE_DIR=$PREFIX/include")
build_cmake() {  # dir, extra cmake args...
  local dir=$1; shift
  echo "build-web-deps: building $dir" >&2
  emcmake cmake -S "$dir" -B "$dir/build-web" "${COMMON[@]}" "$@" >"$dir.configure.log" 2>&1 \
    || { tail -n 30 "$dir.configure.log" >&2; exit 1; }
  emmake make -C "$dir/build-web" -j "$J" install >"$dir.build.log" 2>&1 \
    || { tail -n 30 "$dir.build.log" >&2; exit 1; }
}

zdir=$(ls -d zlib-*/ | head -n1)
echo "build-web-deps: building $zdir" >&2
(cd "$zdir" && emconfigure ./configure --static --prefix="$PREFIX" >../zlib.configure.log 2>&1 && \
  emmake make -j "$J" libz.a install >../zlib.build.log 2>&1) || { tail -n 30 zlib.build.log >&2; exit 1; }

build_cmake "$(ls -d libpng1.6-*/ | head -n1)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF \
  -DPNG_TESTS=OFF "${ZLIB[@]}"
build_cmake "$(ls -d freetype-*/ | head -n1)" -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BZIP2=TRUE \
  -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_BROTLI=TRUE -DFT_REQUIRE_ZLIB=TRUE "${ZLIB[@]}"
build_cmake "$(ls -d libsdl2-2*/ | head -n1)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_cmake "$(ls -d libsdl2-image-*/ | head -n1)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
build_cmake "$(ls -d libsdl2-ttf-*/ | head -n1)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF
build_cmake "$(ls -d libsdl2-mixer-*/ | head -n1)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF

copy_headers
touch "$PREFIX/.complete"
rm -rf "$WORK"
echo "$PREFIX"
