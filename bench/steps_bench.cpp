// Full fixed steps of the whole system tree on the benchmark arena (about 100 x 30 cells:
// ramps, rings, water, rubber, pickups, bonus blocks, form changers, two moving spikes),
// with the ball driven back and forth and jumping, so that it keeps moving through varied
// tiles. Reports steps per second, heap allocations per step after warm-up (must be 0)
// and how many cells the ball passed through while timed.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../tests/support/alloc_counter.hpp"
#include "../tests/support/level_fixture.hpp"
#include "level/level_file.hpp"
#include "session/game_session.hpp"
#include "session/input_latch.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo {
namespace {

// The same level kolo-sim is measured on.
LevelData ArenaLevel() {
  return test::ReadLevelFixture(std::filesystem::path(KOLO_SIM_DATA_DIR) / "bench_arena.json");
}

// 240 steps right, 240 left, up held every 24th step: the pattern of bench_inputs.txt.
void HoldKeys(long long step, InputLatch& latch) {
  const long long phase = step % 480;
  if (phase < 240) {
    latch.IsMoveRightInput = true;
  } else {
    latch.IsMoveLeftInput = true;
  }
  if (phase % 24 == 23) latch.IsMoveUpInput = true;
}

void BM_FullStep(benchmark::State& state) {
  LevelData level = ArenaLevel();
  InputLatch latch;
  GameSession session(latch);
  session.StartGame(&level, nullptr);
  GameContext& game = session.contexts()->game();
  GameEntity* ball = game.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();

  long long step = 0;
  // Warm-up: every pool, group and buffer reaches its working size.
  for (; step < 4800; ++step) {
    HoldKeys(step, latch);
    session.Step();
  }

  std::vector<char> visited(static_cast<std::size_t>(level.mTileMapWidth) *
                                static_cast<std::size_t>(level.mTileMapHeight),
                            0);
  const long long allocationsBefore = test::AllocationCount();
  for (auto _ : state) {
    HoldKeys(step++, latch);
    session.Step();
    const PositionComponent* p = ball->position();
    const int column = (p->x + 6) / 12;
    const int row = (p->y + 6) / 12;
    if (column >= 0 && row >= 0 && column < level.mTileMapWidth && row < level.mTileMapHeight) {
      visited[static_cast<std::size_t>(column + row * level.mTileMapWidth)] = 1;
    }
  }
  const long long allocations = test::AllocationCount() - allocationsBefore;

  long long cells = 0;
  for (char v : visited)
    cells += v;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                         static_cast<double>(state.iterations()));
  state.counters["cells_visited"] = benchmark::Counter(static_cast<double>(cells));
  state.counters["ball_dead"] = benchmark::Counter(ball->hasDeath() ? 1.0 : 0.0);
}
BENCHMARK(BM_FullStep);

}  // namespace
}  // namespace kolo

BENCHMARK_MAIN();
