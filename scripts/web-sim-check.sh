#!/usr/bin/env bash
# The rules compiled for WebAssembly are the same rules: builds kolo-sim with emscripten,
# runs every committed level solution through it under node and through the native
# kolo-sim, and fails unless the two traces are byte for byte the same.
# Usage: scripts/web-sim-check.sh [NATIVE_BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
NATIVE=${1:-build/release}/app/kolo-sim
[ -x "$NATIVE" ] || { echo "web-sim-check: no native kolo-sim at $NATIVE" >&2; exit 2; }
PREFIX=$(./scripts/build-web-deps.sh | tail -n 1)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
OUT=build/wasm-sim
mkdir -p build
emcmake cmake -S . -B "$OUT" -DCMAKE_BUILD_TYPE=Release -DKOLO_BUILD_ENGINE=OFF \
  -DKOLO_BUILD_TESTS=OFF -DKOLO_BUILD_BENCH=OFF "-DCMAKE_PREFIX_PATH=$PREFIX" \
  "-DCMAKE_FIND_ROOT_PATH=$PREFIX" >"$OUT.configure.log" 2>&1 || { tail -n 20 "$OUT.configure.log" >&2; exit 1; }
cmake --build "$OUT" -j "${KOLO_JOBS:-$(nproc)}" --target kolo-sim >"$OUT.build.log" 2>&1 \
  || { tail -n 20 "$OUT.build.log" >&2; exit 1; }

passed=0
failed=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for solution in tests/sim/solutions/level_*.txt assets/Level/solutions/level_*.txt; do
  [ -f "$solution" ] || continue
  n=$(basename "$solution" .txt)
  level=assets/Level/$n.json
  native_rc=0
  wasm_rc=0
  "$NATIVE" --level "$level" --inputs "$solution" >"$tmp/native" 2>"$tmp/native.err" || native_rc=$?
  # emscripten 3.1.6 under node 20 would fetch() the .wasm by path without this flag.
  node --no-experimental-fetch "$OUT/app/kolo-sim.js" --level "$level" --inputs "$solution" \
    >"$tmp/wasm" 2>"$tmp/wasm.err" || wasm_rc=$?
  if [ "$native_rc" -ne 0 ]; then
    echo "native kolo-sim failed on $n: $(head -c 300 "$tmp/native.err")" >&2
    failed=$((failed + 1))
  elif [ "$wasm_rc" -eq 0 ] && cmp -s "$tmp/native" "$tmp/wasm" && [ -s "$tmp/native" ]; then
    echo "same trace: $n ($(wc -l <"$tmp/native") steps)"
    passed=$((passed + 1))
  else
    echo "DIFFERENT trace: $n (exit $wasm_rc; first difference: $(cmp "$tmp/native" "$tmp/wasm" 2>&1 | head -c 200))" >&2
    failed=$((failed + 1))
  fi
done
echo "web-sim-check: $passed passed, $failed failed"
[ "$passed" -gt 0 ] && [ "$failed" -eq 0 ]
