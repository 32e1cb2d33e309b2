#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ in build/fuzz and runs each for SECONDS
# (default 60) from the seed corpus in fuzz/corpus/<name>/. Fails with a line naming the
# fuzzer and the saved input on any crash, leak, hang, sanitizer report or failed check.
# New inputs the fuzzers find go to build/fuzz/corpus/, never into the repository.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=${1:-60}
if ! [[ "$SECONDS_EACH" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]   (seconds per fuzzer, a positive integer)" >&2
  exit 2
fi
BUILD_DIR=build/fuzz
FUZZERS=(level_file save_data preference_file high_score tiled_map tile_table mo_file)
JOBS=${KOLO_JOBS:-$(nproc)}

if ! command -v clang++ >/dev/null; then
  echo "fuzz: FAILED: clang++ not found (scripts/setup.sh installs clang)" >&2
  exit 1
fi

CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLO_BUILD_FUZZERS=ON -DKOLO_BUILD_ENGINE=OFF \
  -DKOLO_BUILD_TESTS=OFF -DKOLO_BUILD_BENCH=OFF >/dev/null
targets=()
for name in "${FUZZERS[@]}"; do targets+=("fuzz_$name"); done
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for name in "${FUZZERS[@]}"; do
  work="$BUILD_DIR/corpus/$name"
  artifacts="$BUILD_DIR/artifacts/$name"
  log="$BUILD_DIR/fuzz_$name.log"
  mkdir -p "$work" "$artifacts"
  echo "== fuzz_$name for ${SECONDS_EACH}s"
  status=0
  "$BUILD_DIR/fuzz/fuzz_$name" "$work" "fuzz/corpus/$name" -dict=fuzz/json.dict \
    -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$log" || true
  # A sanitizer report that did not stop the run still counts as a failure.
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
    artifact=$(ls -t "$artifacts" 2>/dev/null | head -n 1 || true)
    echo "fuzz: FAILED: fuzz_$name (exit $status), input ${artifact:+$artifacts/$artifact}, log $log" >&2
    grep -m 5 -E 'ERROR|runtime error|SUMMARY|deadly signal' "$log" >&2 || true
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all ${#FUZZERS[@]} fuzzers ran ${SECONDS_EACH}s each with no crash, leak or sanitizer report"
