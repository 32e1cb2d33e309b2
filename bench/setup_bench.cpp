// Level set-up on square levels filled with life pickups (one entity per cell): StartGame
// with its initial pass, which makes every cell entity and then runs the view system over
// all of them. Reports the time per entity, which stays flat as the level grows when
// set-up is linear in its entities; and the tear-down of the same game.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "session/game_session.hpp"
#include "session/input_latch.hpp"
#include "world/game_log.hpp"

namespace kolo {
namespace {

/// `side` x `side` cells, every one a life pickup except the ball's start cell (0, 0).
LevelData PickupLevel(int side) {
  LevelData level;
  level.level = 1;
  level.mTileMapWidth = side;
  level.mTileMapHeight = side;
  level.mStartCol = 0;
  level.mStartRow = 0;
  level.mStartBallSize = KoloConst::NORMAL_SIZE;
  level.tileMap.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side),
                       static_cast<int16_t>(KoloConst::ID_EXTRA_LIFE));
  level.tileMap[0] = 0;
  return level;
}

// The entities of one game and the time each took, over all iterations.
void ReportEntities(benchmark::State& state, int entities) {
  state.counters["entities"] = entities;
  state.counters["time_per_entity"] =
      benchmark::Counter(static_cast<double>(entities) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SetUpPickupLevel(benchmark::State& state) {
  SetGameLog([](std::string_view) {});
  const int side = static_cast<int>(state.range(0));
  LevelData level = PickupLevel(side);
  InputLatch input;
  int entities = 0;
  for (auto _ : state) {
    auto session = std::make_unique<GameSession>(input);
    session->StartGame(&level, nullptr);
    state.PauseTiming();
    entities = session->contexts()->game().count();
    session.reset();
    state.ResumeTiming();
  }
  ReportEntities(state, entities);
  SetGameLog(nullptr);
}
BENCHMARK(BM_SetUpPickupLevel)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Tearing the same game down: every entity destroyed, each leaving every group it is in.
void BM_TearDownPickupLevel(benchmark::State& state) {
  SetGameLog([](std::string_view) {});
  const int side = static_cast<int>(state.range(0));
  LevelData level = PickupLevel(side);
  InputLatch input;
  int entities = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<GameSession>(input);
    session->StartGame(&level, nullptr);
    entities = session->contexts()->game().count();
    state.ResumeTiming();
    session->DestroyCurrentGame();
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  ReportEntities(state, entities);
  SetGameLog(nullptr);
}
BENCHMARK(BM_TearDownPickupLevel)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kolo

BENCHMARK_MAIN();
