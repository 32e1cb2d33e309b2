// Steps of the whole system tree allocate nothing once warmed up. This program replaces
// the global operator new with a counting one, so every heap allocation of the process
// (the rules, the framework, the standard library) is seen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/alloc_counter.hpp"
#include "../support/level_fixture.hpp"
#include "level/level_file.hpp"
#include "session/game_session.hpp"
#include "session/input_latch.hpp"
#include "world/game_entity.hpp"
#include "world/game_log.hpp"
#include "world/game_matcher.hpp"
#include "world/listeners.hpp"

namespace kolo {
namespace {

LevelData LoadLevel(const std::string& name) {
  return test::ReadLevelFixture(std::filesystem::path(KOLO_SIM_DATA_DIR) / name);
}

/// Listens to the ball's changes and every ring, as views do, so that the event pass
/// calls listeners while counted.
struct Listeners final : IPositionListener,
                         IScoreListener,
                         ILifeListener,
                         IBallListener,
                         IDeathListener,
                         IRingListener,
                         IAnyRingCollectedListener {
  long long calls = 0;
  void OnPosition(GameEntity&, int, int) override { ++calls; }
  void OnScore(GameEntity&, int) override { ++calls; }
  void OnLife(GameEntity&, int) override { ++calls; }
  void OnBall(GameEntity&, BallForm) override { ++calls; }
  void OnDeath(GameEntity&, bool) override { ++calls; }
  void OnRing(GameEntity&, bool) override { ++calls; }
  void OnAnyRingCollected(GameEntity&, int) override { ++calls; }

  void Register(GameContext& game) {
    GameEntity* ball = game.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
    ball->AddPositionListener(this);
    ball->AddScoreListener(this);
    ball->AddLifeListener(this);
    ball->AddBallListener(this);
    ball->AddDeathListener(this);
    std::vector<GameEntity*> rings;
    game.GetGroup(GameMatcher::Ring()).GetEntities(rings);
    for (GameEntity* ring : rings)
      ring->AddRingListener(this);
    game.CreateEntity()->AddAnyRingCollectedListener(this);
  }
};

class StepAllocations : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGameLog([](std::string_view) {});
  }
  void TearDown() override { SetGameLog(nullptr); }

  /// Allocations over `measured` steps that follow `warmUp` steps; `play` latches the
  /// keys of a step and may act on the session after it.
  template <class Play>
  long long CountSteps(const std::string& levelName, int warmUp, int measured, Play play) {
    LevelData level = LoadLevel(levelName);
    InputLatch latch;
    GameSession session(latch);
    session.StartGame(&level, nullptr);
    listeners.Register(session.contexts()->game());
    int step = 0;
    for (; step < warmUp; ++step)
      play(step, latch, session);
    const long long before = test::AllocationCount();
    for (; step < warmUp + measured; ++step)
      play(step, latch, session);
    return test::AllocationCount() - before;
  }

  Listeners listeners;
};

// Kept where the compiler cannot prove it unused, so the allocations below stay.
std::vector<int>* volatile gKept = nullptr;

TEST_F(StepAllocations, TheCounterSeesEveryAllocation) {
  const long long before = test::AllocationCount();
  gKept = new std::vector<int>(100, 1);
  const long long counted = test::AllocationCount() - before;
  delete gKept;
  EXPECT_EQ(counted, 2) << "the vector and its elements; a count of 0 below would prove nothing";
}

// Back and forth across the arena with a jump every 24 steps: rings, pickups, bonuses,
// form changes, water, rubber and moving spikes. Ten rounds to warm up, ten counted.
TEST_F(StepAllocations, BusyArenaStepsAllocateNothing) {
  auto play = [](int step, InputLatch& latch, GameSession& session) {
    const int phase = step % 480;
    latch.IsMoveRightInput = phase < 240;
    latch.IsMoveLeftInput = phase >= 240;
    latch.IsMoveUpInput = phase % 24 == 23;
    session.Step();
  };
  EXPECT_EQ(CountSteps("bench_arena.json", 4800, 4800, play), 0);
  EXPECT_GT(listeners.calls, 4800) << "the event pass called listeners while counted";
}

// Death, revival, the countdown and game over, revived at once each time: the ball keeps
// dropping onto a spike. Warmed up over several game overs, counted over many more.
TEST_F(StepAllocations, DeathRevivalAndGameOverAllocateNothing) {
  long long gameOvers = 0;
  auto play = [&gameOvers](int, InputLatch&, GameSession& session) {
    session.Step();
    GameContext& game = session.contexts()->game();
    if (game.GetGroup(GameMatcher::GameOver()).count() > 0) {
      ++gameOvers;
      ASSERT_TRUE(session.ContinueGameAfterGameOver());
    }
  };
  EXPECT_EQ(CountSteps("spikes.json", 2000, 4000, play), 0);
  EXPECT_GT(gameOvers, 10) << "the counted steps went through game overs";
}

}  // namespace
}  // namespace kolo
