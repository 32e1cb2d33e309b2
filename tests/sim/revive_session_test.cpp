// The revive after a lost game, run in the whole system tree through the game session.

#include <gtest/gtest.h>

#include <string>

#include "../support/level_fixture.hpp"
#include "level/level_file.hpp"
#include "session/game_session.hpp"
#include "session/input_latch.hpp"
#include "sim_runner.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo {
namespace {

LevelData LoadFixture(const std::string& name) {
  return test::ReadLevelFixture(test::DataFile(name));
}

TEST(ReviveAfterGameOver, NextStepPutsTheBallBackAtItsRevivalPointWithThreeLives) {
  LevelData level = LoadFixture("spikes.json");
  InputLatch latch;
  GameSession session(latch);
  EXPECT_FALSE(session.ContinueGameAfterGameOver());  // no game yet
  session.StartGame(&level, nullptr);
  // The third death is at step 93 and the game is lost 29 steps later (see the traces).
  for (int step = 1; step <= 122; ++step)
    session.Step();
  GameEntity* ball =
      session.contexts()->game().GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
  ASSERT_NE(ball, nullptr);
  ASSERT_TRUE(ball->hasGameOver());
  ASSERT_FALSE(ball->gameOver()->passed);
  session.Step();  // a lost game stays lost
  ASSERT_TRUE(ball->hasGameOver());

  ASSERT_TRUE(session.ContinueGameAfterGameOver());
  EXPECT_FALSE(ball->hasGameOver());
  EXPECT_EQ(ball->life()->value, 3);
  EXPECT_EQ(ball->countdownAfterDeath()->value, 0);
  EXPECT_TRUE(ball->hasDeath());

  session.Step();
  EXPECT_FALSE(ball->hasDeath());
  EXPECT_FALSE(ball->hasCountdownAfterDeath());
  EXPECT_EQ(ball->life()->value, 3);
  EXPECT_EQ(ball->position()->x, 12);
  EXPECT_EQ(ball->position()->y, 24);
  EXPECT_EQ(ball->velocity()->y, 0);

  // It plays on: the next step is the first of a fall from rest.
  session.Step();
  EXPECT_EQ(ball->velocity()->y, 4);
}

}  // namespace
}  // namespace kolo
