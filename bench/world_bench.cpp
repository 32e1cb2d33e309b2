// The world model's costs: one Replace with its share of the event pass, and a full step
// of the whole system tree on a busy level, with heap allocations per step (must be 0).

#include <benchmark/benchmark.h>

#include "../tests/support/alloc_counter.hpp"
#include "fixed_iterations.hpp"
#include "level/level_data.hpp"
#include "session/game_session.hpp"
#include "world/contexts.hpp"
#include "world/entity_event_system.hpp"
#include "world/game_log.hpp"

namespace kolo {
namespace {

struct SinkListener final : IPositionListener {
  long long sum = 0;
  void OnPosition(GameEntity&, int x, int y) override { sum += x + y; }
};

void BM_ReplacePositionWithListener(benchmark::State& state) {
  Contexts contexts;
  PositionEventSystem events(contexts);
  GameEntity* e = contexts.game().CreateEntity();
  SinkListener listener;
  e->AddPositionListener(&listener);
  for (int warm = 0; warm < 2; ++warm) {  // the pool holds a spare object from here on
    e->ReplacePosition(0, 0);
    events.Execute();
  }
  int i = 0;
  const long long before = test::AllocationCount();
  for (auto _ : state) {
    e->ReplacePosition(i, i);
    events.Execute();
    ++i;
  }
  state.counters["allocs_per_op"] =
      benchmark::Counter(static_cast<double>(test::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(listener.sum);
}
BENCHMARK(BM_ReplacePositionWithListener)->Apply(bench::FixedIterationsFromEnv);

// A held key's input flag, as every step sets and clears it: an entity made holding the
// flag, then destroyed.
void BM_InputFlagSetAndCleared(benchmark::State& state) {
  Contexts contexts;
  GameContext& game = contexts.game();
  for (int warm = 0; warm < 2; ++warm) {
    game.isMoveRightInput(true);
    game.isMoveRightInput(false);
  }
  const long long before = test::AllocationCount();
  for (auto _ : state) {
    game.isMoveRightInput(true);
    game.isMoveRightInput(false);
  }
  state.counters["allocs_per_op"] =
      benchmark::Counter(static_cast<double>(test::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_InputFlagSetAndCleared)->Apply(bench::FixedIterationsFromEnv);

/// 100 x 30 cells: walls, a floor with slopes and water, 168 rings, life pickups, revival
/// points, five moving spikes patrolling out of the ball's reach and an exit: about 200
/// entities. The ball rolls and jumps along the floor for as long as the benchmark runs.
LevelData BusyLevel() {
  LevelData level;
  level.level = 1;
  level.mTileMapWidth = 100;
  level.mTileMapHeight = 30;
  level.mStartCol = 2;
  level.mStartRow = 26;
  level.mStartBallSize = 12;
  level.tileMap.assign(100 * 30, 0);
  auto set = [&](int i, int j, int16_t code) { level.tileMap[i + j * 100] = code; };
  for (int i = 0; i < 100; ++i) {
    set(i, 0, 1);
    set(i, 29, i % 7 == 3 ? 2 : 1);
  }
  for (int j = 0; j < 30; ++j) {
    set(0, j, 1);
    set(99, j, 1);
  }
  for (int i = 10; i < 100; i += 15)
    set(i, 28, 33);  // slopes on the floor
  for (int i = 40; i < 60; ++i)
    set(i, 28, static_cast<int16_t>(64 + (i == 50 ? 1 : 0)));
  int rings = 0;
  for (int j = 5; j <= 23; j += 3) {
    for (int i = 3; i <= 95; i += 4) {
      set(i, j, 13);
      set(i, j + 1, 14);
      ++rings;
    }
  }
  level.mTotalNumRings = rings;
  for (int i = 5; i < 95; i += 9)
    set(i, 27, 29);
  for (int i = 8; i < 95; i += 30)
    set(i, 26, 7);
  set(97, 27, 9);
  for (int s = 0; s < 5; ++s) {
    const int left = 14 + s * 16;
    for (int i = left; i < left + 3; ++i)
      for (int j = 1; j < 4; ++j)
        set(i, j, 10);
    MoveSpikeData spike;
    spike.mMOTopLeftX = static_cast<int16_t>(left);
    spike.mMOTopLeftY = 1;
    spike.mMOBotRightX = static_cast<int16_t>(left + 3);
    spike.mMOBotRightY = 4;
    spike.mMODirectionX = 2;
    spike.mMODirectionY = 1;
    level.MoveSpikes.push_back(spike);
  }
  return level;
}

void BM_FullStepBusyLevel(benchmark::State& state) {
  SetGameLog([](std::string_view) {});
  LevelData level = BusyLevel();
  InputLatch input;
  GameSession session(input);
  session.StartGame(&level, nullptr);
  state.counters["entities"] = session.contexts()->game().count();
  auto play = [&](int step) {
    input.IsMoveRightInput = (step / 90) % 3 != 2;
    input.IsMoveLeftInput = (step / 90) % 3 == 2;
    input.IsMoveUpInput = step % 40 < 5;
    session.Step();
  };
  int step = 0;
  for (; step < 3000; ++step)
    play(step);  // warm-up: pools and buffers reach their size
  const long long before = test::AllocationCount();
  for (auto _ : state)
    play(step++);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(test::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  SetGameLog(nullptr);
}
BENCHMARK(BM_FullStepBusyLevel)->Apply(bench::FixedIterationsFromEnv);

}  // namespace
}  // namespace kolo

BENCHMARK_MAIN();
