// Level set-up on square levels filled with life pickups (one entity per cell): StartGame
// with its initial pass, which makes every cell entity and then runs the view system over
// all of them. Reports the time per entity, which stays flat as the level grows when
// set-up is linear in its entities; and the tear-down of the same game.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "../tests/support/level_fixture.hpp"
#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "level/level_file.hpp"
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

/// Times whole set-ups of `level` (the session's tear-down not counted) and reports how
/// many entities one makes.
void TimeSetUps(benchmark::State& state, LevelData& level) {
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
}

void BM_SetUpPickupLevel(benchmark::State& state) {
  SetGameLog([](std::string_view) {});
  const int side = static_cast<int>(state.range(0));
  LevelData level = PickupLevel(side);
  TimeSetUps(state, level);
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

/// `side` x `side` cells of copies of the benchmark arena, as bench/tools/big_level.py
/// makes them (the copies at the edges cut, only the top-left copy's spikes kept, the
/// others' patrol cells empty): the map of the set-up and parse figures of
/// bench/README.md.
LevelData TiledArena(int side) {
  const LevelData arena =
      test::ReadLevelFixture(std::filesystem::path(KOLO_SIM_DATA_DIR) / "bench_arena.json");
  LevelData level = arena;
  level.mTileMapWidth = side;
  level.mTileMapHeight = side;
  const auto n = static_cast<std::size_t>(side);
  level.tileMap.assign(n * n, 0);
  int rings = 0;
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t from = i % static_cast<std::size_t>(arena.mTileMapWidth) +
                               j % static_cast<std::size_t>(arena.mTileMapHeight) *
                                   static_cast<std::size_t>(arena.mTileMapWidth);
      int16_t code = arena.tileMap[from];
      const int base = code & 0xFF3F;
      const bool firstCopy = i < static_cast<std::size_t>(arena.mTileMapWidth) &&
                             j < static_cast<std::size_t>(arena.mTileMapHeight);
      if (base == KoloConst::ID_MOVING_SPIKE_TILE && !firstCopy)
        code = static_cast<int16_t>(code & KoloConst::ID_WATER_FLAG);
      if (base == 13 || base == 15 || base == 21 || base == 23) ++rings;
      level.tileMap[i + j * n] = code;
    }
  }
  level.mTotalNumRings = rings;
  return level;
}

void BM_SetUpTiledArena(benchmark::State& state) {
  SetGameLog([](std::string_view) {});
  LevelData level = TiledArena(static_cast<int>(state.range(0)));
  TimeSetUps(state, level);
  SetGameLog(nullptr);
}
BENCHMARK(BM_SetUpTiledArena)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the same map's file: the bounded JSON parse and every check of a level.
void BM_ParseTiledArena(benchmark::State& state) {
  const std::string text = FormatLevelDataConfig(TiledArena(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    LevelParseResult parsed = ParseLevelDataConfig(text, "big.json");
    benchmark::DoNotOptimize(parsed.level);
  }
  state.counters["cells"] = static_cast<double>(state.range(0) * state.range(0));
  state.counters["time_per_cell"] =
      benchmark::Counter(static_cast<double>(state.range(0) * state.range(0)) *
                             static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseTiledArena)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kolo

BENCHMARK_MAIN();
