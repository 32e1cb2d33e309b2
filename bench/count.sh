#!/usr/bin/env bash
# Counts instructions (callgrind's Ir) for the figures of bench/README.md, on a Release
# build: bench/count.sh BUILD [FIGURE...]. BUILD is a build folder (build/release); the
# figures are step, sim, writer, bigsim, setup, parse, start, frame, wide, replace and flag
# (all of them when none is named). Each prints one line: the figure, its count, and how
# it was taken. Counts do not depend on the machine's load, only on the code, the
# compiler and the libraries, so two builds compare on any machine.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$(cd "${1:?usage: bench/count.sh BUILD [FIGURE...]}" && pwd)
shift
FIGURES=("$@")
[ ${#FIGURES[@]} -gt 0 ] || FIGURES=(step sim writer bigsim setup parse start frame wide replace flag)
command -v valgrind >/dev/null || { echo "count: valgrind is not installed" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
SIM="$BUILD/app/kolo-sim"
GAME="$BUILD/app/kolo"
ARENA="$ROOT/tests/sim/data/bench_arena.json"
python3 bench/tools/random_keys.py 2000 1 >"$WORK/keys_2000.txt"
python3 bench/tools/random_keys.py 12000 1 >"$WORK/keys_12000.txt"

# Ir of one run: callgrind [toggle function] -- command...
ir() {
  local toggle=$1
  shift
  local args=(--tool=callgrind --callgrind-out-file=/dev/null)
  if [ -n "$toggle" ]; then args+=(--collect-atstart=no "--toggle-collect=$toggle"); fi
  valgrind "${args[@]}" "$@" 2>&1 >/dev/null | awk '/Collected/ {print $4}'
}

# Ir per step of steps 2,001 to 12,000: a run of 12,000 steps less a run of the same
# script's first 2,000, over 10,000.
per_step() {
  local toggle=$1 level=$2
  local short long
  short=$(ir "$toggle" "$SIM" --level "$level" --inputs "$WORK/keys_2000.txt")
  long=$(ir "$toggle" "$SIM" --level "$level" --inputs "$WORK/keys_12000.txt")
  echo $(((long - short) / 10000))
}

# Ir per iteration of a Google benchmark: N and 2N fixed iterations, the difference over N.
per_iteration() {
  local program=$1 filter=$2 toggle=$3 n=100000
  local once twice
  once=$(KOLO_BENCH_ITERATIONS=$n ir "$toggle" "$program" "--benchmark_filter=$filter")
  twice=$(KOLO_BENCH_ITERATIONS=$((2 * n)) ir "$toggle" "$program" "--benchmark_filter=$filter")
  echo $(((twice - once) / n))
}

big_level() {
  local side=$1
  [ -f "$WORK/big_$side.json" ] || python3 bench/tools/big_level.py "$side" "$WORK/big_$side.json"
  echo "$WORK/big_$side.json"
}

for figure in "${FIGURES[@]}"; do
  case "$figure" in
    step)
      echo "step: $(per_step 'kolo::GameSession::Step()' "$ARENA") Ir a step" \
        "(GameSession::Step, arena, random keys, steps 2001-12000)"
      ;;
    sim)
      echo "sim: $(per_step '' "$ARENA") Ir a step (kolo-sim as a whole, arena, steps 2001-12000)"
      ;;
    writer)
      echo "writer: $(per_step 'kolo::sim::TraceWriter::Write(long long)' "$(big_level 1024)") Ir a step" \
        "(TraceWriter::Write, 1024 x 1024 map, steps 2001-12000)"
      ;;
    bigsim)
      echo "bigsim: $(per_step '' "$(big_level 1024)") Ir a step" \
        "(kolo-sim as a whole, 1024 x 1024 map, steps 2001-12000)"
      ;;
    setup)
      echo "setup: $(ir 'kolo::GameSession::StartGame*' "$SIM" --level "$(big_level 2048)" --steps 0)" \
        "Ir (GameSession::StartGame, 2048 x 2048 map)"
      ;;
    parse)
      level=$(big_level 2048)
      echo "parse: $(ir 'kolo::ParseLevelDataConfig*' "$SIM" --level "$level" --steps 0)" \
        "Ir (ParseLevelDataConfig, 2048 x 2048 map, $((2048 * 2048)) cells)"
      ;;
    start)
      mkdir -p "$WORK/data"
      echo "start: $(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ir '' "$GAME" --data-dir "$WORK/data" \
        --headless --frames 1) Ir (kolo --headless --frames 1, the whole process)"
      ;;
    frame | wide)
      # The handset layout in its own window (304 x 770), or the wide one in 1280 x 720.
      layout=()
      [ "$figure" = wide ] && layout=(--layout wide --window 1280x720)
      keys="$WORK/level_keys.txt"
      printf '3 down Return\n4 up Return\n200 down Right\n' >"$keys"
      counts=()
      for frames in 300 400; do
        rm -rf "$WORK/data" && mkdir -p "$WORK/data"
        counts+=("$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ir 'kolo::engine::Engine::RunFrame(float)' \
          "$GAME" --data-dir "$WORK/data" --headless --frames "$frames" --keys "$keys" ${layout[@]+"${layout[@]}"})")
      done
      echo "$figure: $(((counts[1] - counts[0]) / 100)) Ir a frame" \
        "(Engine::RunFrame, level 1, right held, frames 301-400${layout[*]:+, ${layout[*]}})"
      ;;
    replace)
      echo "replace: $(per_iteration "$BUILD/bench/world_bench" BM_ReplacePositionWithListener \
        'kolo::(anonymous namespace)::BM_ReplacePositionWithListener(benchmark::State&)') Ir" \
        "(a replace with a listener and its event pass, world_bench)"
      ;;
    flag)
      echo "flag: $(per_iteration "$BUILD/bench/world_bench" BM_InputFlagSetAndCleared \
        'kolo::(anonymous namespace)::BM_InputFlagSetAndCleared(benchmark::State&)') Ir" \
        "(a held key's input flag set and cleared, world_bench)"
      ;;
    *)
      echo "count: no figure '$figure'" >&2
      exit 2
      ;;
  esac
done
