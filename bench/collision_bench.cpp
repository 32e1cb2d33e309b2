// Cost of one collision probe in a busy stretch of map (slopes, rings, water, a fixed and
// a moving spike, bricks and a bonus block), for the small and the large ball, and the
// heap allocations per probe after warm-up, which must be 0.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../tests/support/alloc_counter.hpp"
#include "level/level_data.hpp"
#include "physics/game_utilities.hpp"
#include "world/contexts.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"

namespace kolo {
namespace {

std::size_t AllocCount() {
  return static_cast<std::size_t>(test::AllocationCount());
}

// 16 x 8 cells. Legend: '.' empty, '~' open water, '#' brick, 'B' rubber brick, '/' '\'
// slopes (bottom-right and bottom-left solid), 'u' small upright ring (TOP above BOTTOM),
// 'U' large upright ring, 'h' large flat ring (LEFT then RIGHT), '^' floor spike (wet),
// 'm' moving-spike rectangle, 'o' life pickup, 'S' speed block.
const char* const kRegion[] = {
    "################", "#..~~~~~~..mmmm#",   "#.u~U~~h~..mmmm#",    "#.u~U~~h~..mmmm#",
    "#..~~~~~~o.....#", "#./\\..^..B../\\S#", "#//\\\\#####//\\\\#", "################",
};

struct BusyRegion {
  explicit BusyRegion(BallForm form) {
    level.mTileMapWidth = 16;
    level.mTileMapHeight = 8;
    level.tileMap.assign(16 * 8, 0);
    level.MoveSpikes.reserve(1);
    GameContext& game = contexts.game();
    game.ReplaceMap(&level);
    bool flatLeftDone[8] = {};
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 16; ++c) {
        const char ch = kRegion[r][c];
        const bool upperHalf = r > 0 && kRegion[r - 1][c] != ch;
        int code = 0;
        switch (ch) {
          case '#':
            code = 1;
            break;
          case 'B':
            code = 2;
            break;
          case '/':
            code = 32;
            break;
          case '\\':
            code = 33;
            break;
          case '^':
            code = 3 + 64;
            break;
          case 'm':
            code = 10;
            break;
          case 'o':
            code = 29;
            break;
          case 'S':
            code = 38;
            break;
          case 'u':
            code = (upperHalf ? 13 : 14) + 64;
            break;
          case 'U':
            code = (upperHalf ? 21 : 22) + 64;
            break;
          case 'h':
            code = (flatLeftDone[r] ? 24 : 23) + 64;
            flatLeftDone[r] = true;
            break;
          case '~':
            code = 64;
            break;
          default:
            break;
        }
        level.tileMap[static_cast<size_t>(c + r * 16)] = static_cast<int16_t>(code);
        if (code == 13 + 64 || code == 21 + 64 || code == 23 + 64) Pickup(c, r).ReplaceRing(false);
        if (code == 29) Pickup(c, r).ReplaceLifePickup(false);
      }
    }
    MoveSpikeData spike;
    spike.id = 1;
    spike.mMOTopLeftX = 11;
    spike.mMOTopLeftY = 1;
    spike.mMOBotRightX = 15;
    spike.mMOBotRightY = 4;
    spike.mMOOffsetX = 10;
    spike.mMOOffsetY = 6;
    level.MoveSpikes.push_back(spike);
    game.CreateEntity()->ReplaceMoveSpike(&level.MoveSpikes.back());

    ball = game.CreateEntity();
    ball->ReplaceBall(form);
    ball->ReplaceLife(3);
    ball->ReplaceScore(0);
    ball->ReplacePosition(12, 12);
    // Centres along rows 1..5 of the region, every third pixel: the ball meets every
    // kind of cell there, and most probes straddle two or four cells.
    for (int y = 14; y <= 70; y += 3) {
      for (int x = 14; x <= 178; x += 3)
        centres.push_back({x, y});
    }
  }

  GameEntity& Pickup(int c, int r) {
    GameEntity* e = contexts.game().CreateEntity();
    e->ReplacePosition(c * 12, r * 12);
    e->ReplaceGridId(level.GetIndexOf(c, r));
    return *e;
  }

  struct Centre {
    int x, y;
  };
  LevelData level;
  Contexts contexts;
  GameEntity* ball = nullptr;
  std::vector<Centre> centres;
};

void BM_BallCollision(benchmark::State& state, BallForm form) {
  BusyRegion region(form);
  GameContext& game = region.contexts.game();
  // Warm-up: every effect once, so the component pools hold what later probes reuse.
  int blocked = 0;
  const std::size_t warmUpStart = AllocCount();
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : region.centres) {
      blocked += GameUtilities::BallCollision(*region.ball, game, c.x, c.y) ? 0 : 1;
    }
  }
  // Shows that the counter sees the warm-up's first component objects.
  const std::size_t warmUpAllocations = AllocCount() - warmUpStart;
  const std::size_t n = region.centres.size();
  std::size_t i = 0;
  const std::size_t allocationsBefore = AllocCount();
  for (auto _ : state) {
    const auto& c = region.centres[i];
    benchmark::DoNotOptimize(GameUtilities::BallCollision(*region.ball, game, c.x, c.y));
    if (++i == n) i = 0;
  }
  const std::size_t allocations = AllocCount() - allocationsBefore;
  state.counters["allocs_per_probe"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  state.counters["warmup_allocs"] = benchmark::Counter(static_cast<double>(warmUpAllocations));
  state.counters["blocked_share"] =
      benchmark::Counter(static_cast<double>(blocked) / static_cast<double>(2 * n));
}

BENCHMARK_CAPTURE(BM_BallCollision, small, BallForm::SmallBall);
BENCHMARK_CAPTURE(BM_BallCollision, large, BallForm::LargeBall);

}  // namespace
}  // namespace kolo

BENCHMARK_MAIN();
