// kolo-sim's work for one step: the step and its trace line, on the benchmark arena and
// on a map of 256 x 256 cells holding a life pickup each (65,535 pickups), where the ball
// rolls over a row of them and takes one after the other. The line costs what its values
// cost to print: the two cost about the same, however many pickups the map holds (the
// collected ones are printed from the changes of their groups, not found by a scan).
// Reports allocations per step after warm-up (must be 0) and the bytes of a line.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "../tests/support/alloc_counter.hpp"
#include "../tests/support/level_fixture.hpp"
#include "fixed_iterations.hpp"
#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "session/game_session.hpp"
#include "session/input_latch.hpp"
#include "trace_writer.hpp"
#include "world/game_log.hpp"

namespace kolo {
namespace {

LevelData ArenaLevel() {
  return test::ReadLevelFixture(std::filesystem::path(KOLO_SIM_DATA_DIR) / "bench_arena.json");
}

/// `side` x `side` cells, a life pickup in each but the ball's start and a floor of bricks
/// at the bottom row; no exit, so the map's edges turn the ball round.
LevelData PickupLevel(int side) {
  LevelData level;
  level.level = 1;
  level.mTileMapWidth = side;
  level.mTileMapHeight = side;
  level.mStartBallSize = KoloConst::NORMAL_SIZE;
  level.mStartCol = 1;
  level.mStartRow = side - 2;
  level.tileMap.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side),
                       static_cast<int16_t>(KoloConst::ID_EXTRA_LIFE));
  for (int i = 0; i < side; ++i)
    level.tileMap[static_cast<std::size_t>(i + (side - 1) * side)] = KoloConst::ID_BRICK_RED;
  level.tileMap[static_cast<std::size_t>(1 + (side - 2) * side)] = 0;
  return level;
}

// Right most of the time, left now and then, so the ball keeps rolling over the row.
void HoldKeys(long long step, InputLatch& latch) {
  if (step % 300 < 250) {
    latch.IsMoveRightInput = true;
  } else {
    latch.IsMoveLeftInput = true;
  }
}

void RunSteps(benchmark::State& state, LevelData level) {
  SetGameLog([](std::string_view) {});
  InputLatch latch;
  GameSession session(latch);
  session.StartGame(&level, nullptr);
  sim::TraceWriter writer(session.contexts()->game());
  long long step = 0;
  std::size_t bytes = 0;
  for (; step < 2000; ++step) {  // warm-up: pools and buffers reach their size
    HoldKeys(step, latch);
    session.Step();
    bytes = writer.Write(step).size();
  }
  const long long before = test::AllocationCount();
  for (auto _ : state) {
    HoldKeys(step, latch);
    session.Step();
    const std::string_view line = writer.Write(step++);
    benchmark::DoNotOptimize(line.data());
    bytes = line.size();
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(test::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
  state.counters["line_bytes"] = static_cast<double>(bytes);
  SetGameLog(nullptr);
}

void BM_StepAndTraceLineArena(benchmark::State& state) {
  RunSteps(state, ArenaLevel());
}
BENCHMARK(BM_StepAndTraceLineArena)->Apply(bench::FixedIterationsFromEnv);

void BM_StepAndTraceLine65535Pickups(benchmark::State& state) {
  RunSteps(state, PickupLevel(256));
}
BENCHMARK(BM_StepAndTraceLine65535Pickups)->Apply(bench::FixedIterationsFromEnv);

}  // namespace
}  // namespace kolo

BENCHMARK_MAIN();
