#!/usr/bin/env bash
# Builds Kolo's Debian package from debian/ with Debian's own tools (dpkg-buildpackage and
# debhelper), offline, then holds it to lintian: any error fails the build. The package
# is built from a copy of the source tree (its tracked and new files) in build/deb/, so
# the tree itself stays as it is; the .deb and lintian's report land in build/deb/.
# Installs the packaging tools and the build dependencies when missing (with sudo when not
# root). KOLO_JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
TOOLS=(dpkg-dev debhelper lintian)
need=()
for p in "${TOOLS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "build-deb: installing ${need[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi
# The build dependencies debian/control names, those missing.
missing=$(dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p' |
  sed -E 's/\([^)]*\)//g')
if [ -n "$missing" ]; then
  echo "build-deb: installing the build dependencies $missing"
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi

version=$(dpkg-parsechangelog -S Version)
project=$(sed -n 's/^project(kolo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [ "$version" != "$project" ]; then
  echo "build-deb: debian/changelog says $version, CMakeLists.txt $project: add a changelog entry" >&2
  exit 1
fi

OUT=build/deb
SRC="$OUT/kolo-$version"
rm -rf "$OUT"
mkdir -p "$SRC"
# The tree as it stands, without build output or anything git ignores (a file deleted but
# not yet committed is left out).
git ls-files -z --cached --others --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$SRC"

echo "build-deb: building the package in $SRC"
start=$(date +%s)
# No tests in the package build (the tree's own CI runs them) and no debug-symbol
# package (nothing here ships it).
(cd "$SRC" && DEB_BUILD_OPTIONS="parallel=${KOLO_JOBS:-$(nproc)} nocheck noautodbgsym" \
  dpkg-buildpackage -b -us -uc) >"$OUT/build.log" 2>&1 ||
  { tail -n 40 "$OUT/build.log" >&2; echo "build-deb: the build failed (see $OUT/build.log)" >&2; exit 1; }
echo "build-deb: built in $(($(date +%s) - start)) s"

deb=$(ls "$OUT"/kolo_"$version"_*.deb)
changes=$(ls "$OUT"/kolo_"$version"_*.changes)
# lintian's verdict on the binary package: warnings are listed (README, "Packaging"),
# an error fails.
lintian --info --display-level '>=warning' --fail-on error "$changes" | tee "$OUT/lintian.txt" ||
  { echo "build-deb: lintian found an error in $deb" >&2; exit 1; }
# Every library the game opens at run time (dlopen, which dpkg-shlibdeps cannot see) must
# be named in the package's Depends by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-mixer-2.0-0; do
  case ", $depends," in
    *", $library"[\ ,]*) ;;
    *) echo "build-deb: the package does not depend on $library, which the game opens at run time" >&2; exit 1 ;;
  esac
done

# The package's own layout, run from where it unpacks: /usr/games/kolo reads
# /usr/share/games/kolo beside it, and kolo-level draws and exports with it, with the
# source tree (and the package's build inside it) hidden where the system allows.
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/kolo-deb-root-XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
dpkg-deb -x "$deb" "$ROOT"
for program in "$ROOT"/usr/games/*; do
  if grep -q -F "$PWD" "$program"; then
    echo "build-deb: $(basename "$program") names the source tree $PWD" >&2
    exit 1
  fi
done
hide=()
if unshare --mount --map-root-user true 2>/dev/null; then
  hide=(unshare --mount --map-root-user sh -c 'mount -t tmpfs tmpfs "$0" && exec "$@"' "$PWD")
fi
data="$ROOT/usr/share/games/kolo"
(cd "$ROOT" && env -u KOLO_ASSETS -u KOLO_ASSETS_DIR "${hide[@]}" ./usr/games/kolo --headless \
  --frames 60 --no-analytics --data-dir "$ROOT/player" --screenshot "$ROOT/shot.png" 2>"$ROOT/err") ||
  { echo "build-deb: the packaged kolo failed: $(cat "$ROOT/err")" >&2; exit 1; }
grep -q -F "Assets: $data" "$ROOT/err" ||
  { echo "build-deb: the packaged kolo did not read $data: $(cat "$ROOT/err")" >&2; exit 1; }
(cd "$ROOT" && env -u KOLO_ASSETS -u KOLO_ASSETS_DIR "${hide[@]}" ./usr/games/kolo-level draw \
  "$data/Level/level_2.json" -o level.png && env -u KOLO_ASSETS -u KOLO_ASSETS_DIR "${hide[@]}" \
  ./usr/games/kolo-level export-tiled "$data/Level/level_2.json" -o maps/level.tmj) ||
  { echo "build-deb: the packaged kolo-level failed" >&2; exit 1; }
for f in shot.png player/preferences.json level.png maps/level.tmj maps/kolo_tiles.tsj; do
  [ -s "$ROOT/$f" ] || { echo "build-deb: the packaged programs wrote no $f" >&2; exit 1; }
done
echo "build-deb: the packaged game runs from /usr/games and reads /usr/share/games/kolo"
# Every language of po/ is in the package, and the packaged game speaks it, found from
# /usr/games the way the installed game finds its data.
languages=()
for po in po/*.po; do
  language=$(basename "$po" .po)
  languages+=("$language")
  mo="usr/share/locale/$language/LC_MESSAGES/kolo.mo"
  [ -s "$ROOT/$mo" ] || { echo "build-deb: the package holds no /$mo" >&2; exit 1; }
  (cd "$ROOT" && env -u KOLO_ASSETS -u KOLO_ASSETS_DIR "${hide[@]}" ./usr/games/kolo \
    --lang "$language" --headless --frames 2 --no-analytics --data-dir "$ROOT/player" \
    2>"$ROOT/err") ||
    { echo "build-deb: the packaged kolo failed in $language: $(cat "$ROOT/err")" >&2; exit 1; }
  grep -q -F "Language: $language ($ROOT/$mo)" "$ROOT/err" ||
    { echo "build-deb: the packaged kolo did not speak $language from /$mo: $(cat "$ROOT/err")" >&2; exit 1; }
done
echo "build-deb: the packaged game speaks ${languages[*]} from /usr/share/locale"
echo "build-deb: $deb ($(du -h "$deb" | cut -f1)), lintian: $(grep -c '^E:' "$OUT/lintian.txt" || true) errors, $(grep -c '^W:' "$OUT/lintian.txt" || true) warnings"
