// kolo-level solve: the cost of saving and restoring a searched state (the whole running
// game), and how many states the search judges per second. Measured on the benchmark
// arena (about 100 x 30 cells, rings, water, pickups, two moving spikes) and on the
// first shipped level.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/support/level_fixture.hpp"
#include "level/level_file.hpp"
#include "solve/level_solver.hpp"
#include "world/game_log.hpp"

namespace kolo {
namespace {

using test::ReadLevelFixture;

LevelData Arena() {
  return ReadLevelFixture(std::filesystem::path(KOLO_SIM_DATA_DIR) / "bench_arena.json");
}

LevelData FirstLevel() {
  return ReadLevelFixture(std::filesystem::path(KOLO_ASSETS_DIR) / "Level/level_1.json");
}

// A fixed level for the search's rate, so that figures taken months apart compare: the
// first level as it stood before the levels were rebuilt (60 x 16 cells, four rings, two
// floors joined by a shaft), whose search grows to millions of states.
LevelData SearchRateLevel() {
  return ReadLevelFixture(std::filesystem::path(KOLO_SIM_DATA_DIR) / "search_rate_level.json");
}

/// Plays `steps` steps holding right, jumping now and then, so the state has moved on.
void PlayOn(level::LevelSolver& solver, int steps) {
  for (int k = 0; k < steps; ++k) {
    solver.latch().IsMoveRightInput = true;
    if (k % 24 == 23) solver.latch().IsMoveUpInput = true;
    solver.session().Step();
  }
}

void BM_SaveState(benchmark::State& state) {
  SetGameLog([](std::string_view) {});
  level::LevelSolver solver(Arena());
  PlayOn(solver, 200);
  level::GameState saved;
  for (auto _ : state) {
    solver.capture().Save(saved);
    benchmark::DoNotOptimize(saved.bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(saved.bytes.size());
}
BENCHMARK(BM_SaveState);

// Two states 200 steps apart, restored in turn, so every restore changes the game.
void BM_RestoreState(benchmark::State& state) {
  SetGameLog([](std::string_view) {});
  level::LevelSolver solver(Arena());
  level::GameState a;
  level::GameState b;
  PlayOn(solver, 100);
  solver.capture().Save(a);
  PlayOn(solver, 200);
  solver.capture().Save(b);
  bool toA = true;
  for (auto _ : state) {
    solver.capture().Restore(toA ? a : b);
    toA = !toA;
  }
}
BENCHMARK(BM_RestoreState);

// The search on the arena, whose exit never opens (its ring total is one more than it
// holds), so it judges states for the whole budget.
void BM_SearchStatesPerSecond(benchmark::State& state) {
  SetGameLog([](std::string_view) {});
  long long states = 0;
  double seconds = 0;
  for (auto _ : state) {
    level::LevelSolver solver(Arena());
    const level::SolveResult result = solver.Solve(2.0, nullptr);
    states += result.last.states;
    seconds += result.last.seconds;
  }
  state.counters["states"] = static_cast<double>(states);
  state.counters["states_per_s"] = static_cast<double>(states) / seconds;
}
BENCHMARK(BM_SearchStatesPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

// States judged per second at the start of a search and deep into a large one, on a fixed
// level made unpassable (its ring total one more than it holds), so the search runs until
// its budget or its bound on remembered states: the rate over the first two seconds, and
// over the last five before it stopped, when it remembers millions of states. The argument
// is the solver's lanes (1: one game, as the prover's searches; `kolo-level solve` takes
// one a processor, at most 3).
void BM_SearchRateEarlyAndDeep(benchmark::State& state) {
  SetGameLog([](std::string_view) {});
  LevelData level = SearchRateLevel();
  ++level.mTotalNumRings;
  constexpr double kBudget = 30.0;
  for (auto _ : state) {
    level::LevelSolver solver(level, static_cast<int>(state.range(0)));
    struct Mark {
      double seconds;
      long long states;
    };
    std::vector<Mark> marks;
    solver.Solve(kBudget, [&](const level::SolveProgress& p) {
      marks.push_back({p.seconds, p.states});
    });
    auto rate = [&](double from, double to) {
      const Mark* a = nullptr;
      const Mark* b = nullptr;
      for (const Mark& m : marks) {
        if (a == nullptr && m.seconds >= from) a = &m;
        if (m.seconds <= to) b = &m;
      }
      if (from <= 0) return b == nullptr ? 0.0 : static_cast<double>(b->states) / b->seconds;
      if (a == nullptr || b == nullptr || b->seconds <= a->seconds) return 0.0;
      return static_cast<double>(b->states - a->states) / (b->seconds - a->seconds);
    };
    const double end = marks.empty() ? 0.0 : marks.back().seconds;
    state.counters["early_states_per_s"] = rate(0, 2.5);
    state.counters["deep_states_per_s"] = rate(end - 5.0, end);
    state.counters["deep_from_s"] = end - 5.0;
    state.counters["states"] = marks.empty() ? 0.0 : static_cast<double>(marks.back().states);
  }
}
BENCHMARK(BM_SearchRateEarlyAndDeep)
    ->ArgName("lanes")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SolveFirstLevel(benchmark::State& state) {
  SetGameLog([](std::string_view) {});
  const LevelData level = FirstLevel();
  long long states = 0;
  for (auto _ : state) {
    level::LevelSolver solver(level);
    const level::SolveResult result = solver.Solve(60.0, nullptr);
    if (!result.solved) throw std::runtime_error("level 1 not solved");
    states += result.last.states;
  }
  state.counters["states"] = static_cast<double>(states) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SolveFirstLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolo

BENCHMARK_MAIN();
