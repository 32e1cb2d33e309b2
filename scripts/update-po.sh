#!/bin/sh
# Refreshes the translations from the code: gathers every text the game shows into
# po/kolo.pot (cmake/KoloMessages.cmake) and merges it into each po/<language>.po, where
# new texts come in untranslated and changed ones marked fuzzy for the translator. The
# completeness test (ctest -R catalogues) fails until each is translated and checked.
#   scripts/update-po.sh            refresh kolo.pot and every po/*.po
#   scripts/update-po.sh fr         also start po/fr.po for a new language
set -eu
cd "$(dirname "$0")/.."
fresh=$(mktemp --suffix=.pot)
trap 'rm -f "$fresh"' EXIT
cmake -DSOURCE=. -DOUT="$fresh" -P cmake/KoloMessages.cmake
# Keep the old template when only its date would change.
if [ -f po/kolo.pot ] && diff -q -I '^"POT-Creation-Date:' po/kolo.pot "$fresh" >/dev/null; then
  echo "po/kolo.pot: no text changed"
else
  cp "$fresh" po/kolo.pot
  echo "po/kolo.pot: $(grep -c '^msgid ' po/kolo.pot) texts (the first is the header)"
fi
for language in "$@"; do
  if [ ! -f "po/$language.po" ]; then
    msginit --no-translator --locale="$language" --input=po/kolo.pot --output-file="po/$language.po"
  fi
done
for po in po/*.po; do
  [ -f "$po" ] || continue
  msgmerge --quiet --update --backup=none --previous "$po" po/kolo.pot
  printf '%s: ' "$po"
  msgfmt --check --statistics --output-file=/dev/null "$po" 2>&1
done
