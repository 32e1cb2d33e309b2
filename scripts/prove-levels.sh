#!/bin/sh
# Proves every level listed in assets/Level/proven-levels.txt (one file name a line,
# relative to assets/Level/; `#` starts a comment) with kolo-level prove, and fails unless
# each one is proven. A level joins the list once it is rebuilt to pass; when every
# shipped level is listed, CI holds all of them to it.
#   scripts/prove-levels.sh [KOLO_LEVEL] [BUDGET_SECONDS]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-$here/build/release/app/kolo-level}
budget=${2:-300}
list=$here/assets/Level/proven-levels.txt
levels=""
if [ -f "$list" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    name=$(printf '%s' "$line" | sed 's/#.*//; s/^[[:space:]]*//; s/[[:space:]]*$//')
    [ -n "$name" ] && levels="$levels $here/assets/Level/$name"
  done <"$list"
fi
if [ -z "$levels" ]; then
  echo "prove-levels: no level listed in assets/Level/proven-levels.txt"
  exit 0
fi
# shellcheck disable=SC2086
"$tool" prove $levels --budget "$budget"
