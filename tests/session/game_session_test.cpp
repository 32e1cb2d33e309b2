/*
 * Checks how a GameSession starts, paces, restarts and revives a game in a small hand-built room.
 * StartGame sets the level up but leaves the session stopped; after Running(true), Tick adds frame
 * time to an accumulator and takes at most one step per call. Step advances the game directly,
 * without the accumulator. The fixture shares one input latch with the session and collects the
 * game log as lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/level_data.hpp"
#include "session/game_session.hpp"
#include "world/game_constants.hpp"
#include "world/game_log.hpp"

namespace kolo {
namespace {

/// A closed 8 x 6 room with the exit in its floor and one ring.
LevelData Room() {
  LevelData level;
  level.level = 1;
  level.mStartCol = 2;
  level.mStartRow = 2;
  level.mStartBallSize = 12;
  level.mTotalNumRings = 1;
  level.mTileMapWidth = 8;
  level.mTileMapHeight = 6;
  // Tiles are stored row by row, so column c of row r is at c + r * 8, and 48 entries cover the 8
  // x 6 room.
  level.tileMap.assign(48, 0);
  for (int i = 0; i < 8; ++i) {
    level.tileMap[i] = 1;
    level.tileMap[i + 5 * 8] = 1;
  }
  for (int j = 0; j < 6; ++j) {
    level.tileMap[j * 8] = 1;
    level.tileMap[7 + j * 8] = 1;
  }
  level.tileMap[6 + 4 * 8] = 9;   // exit
  level.tileMap[4 + 2 * 8] = 13;  // small upright ring
  level.tileMap[4 + 3 * 8] = 14;
  return level;
}

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGameLog([this](std::string_view line) { log.emplace_back(line); });
  }
  // The log callback captures this fixture, so it is removed before the fixture's members are
  // destroyed.
  void TearDown() override { SetGameLog(nullptr); }

  // The entity belongs to the current game: call this after StartGame, and fetch it again after a
  // restart.
  GameEntity* Ball() {
    return session.contexts()->game().GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
  }

  std::vector<std::string> log;
  LevelData level = Room();
  InputLatch input;
  GameSession session{input};
};

TEST_F(Session, InitialPassSetsUpTheLevelWithoutRunning) {
  session.StartGame(&level, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"Game start"}));
  EXPECT_FALSE(session.Running());
  GameContext& game = session.contexts()->game();
  EXPECT_TRUE(game.isGameStarted());
  ASSERT_NE(Ball(), nullptr);
  EXPECT_TRUE(Ball()->hasVelocity()) << "one execute of the rules ran";
  EXPECT_FALSE(game.isMoveUpInput()) << "the input flags live only during a step";
  // Time offered while stopped is dropped, not saved, so the session does not start with a backlog
  // of steps.
  EXPECT_FALSE(session.Tick(1.0f)) << "no step before Running";
  EXPECT_FLOAT_EQ(session.accumulatedTime(), 0.0f);
}

TEST_F(Session, SixtyFramesASecondStepOnEverySecondFrame) {
  session.StartGame(&level, nullptr);
  session.Running(true);
  std::vector<bool> stepped;
  for (int i = 0; i < 8; ++i)
    stepped.push_back(session.Tick(1.0f / 60.0f));
  // Two frames of 1/60 add up to exactly the float step, so reaching the step must count as
  // enough. Nothing is left over and the pattern repeats.
  EXPECT_EQ(stepped, (std::vector<bool>{false, true, false, true, false, true, false, true}));
}

TEST_F(Session, ALongFrameIsCaughtUpOneStepPerFrame) {
  session.StartGame(&level, nullptr);
  session.Running(true);
  EXPECT_TRUE(session.Tick(0.1f));
  // 0.1 less one step leaves about 0.0667. The next two ticks leave about 0.0343 and 0.0020, and
  // the last reaches only 0.0030, too little for a step.
  EXPECT_NEAR(session.accumulatedTime(), 0.0667f, 1e-4);
  EXPECT_TRUE(session.Tick(0.001f));
  EXPECT_TRUE(session.Tick(0.001f));
  EXPECT_FALSE(session.Tick(0.001f));
}

TEST_F(Session, AccumulatorUsesTheSinglePrecisionStep) {
  EXPECT_EQ(GameConstants::SecondsPerUpdate, 0.033333335f);
  session.StartGame(&level, nullptr);
  session.Running(true);
  // This literal rounds to the float just below the step. Adding 0.000000002 rounds the sum up to
  // the step itself, so the next tick fires.
  EXPECT_FALSE(session.Tick(0.033333333f)) << "just below the float step";
  EXPECT_TRUE(session.Tick(0.0f + 0.000000002f));
}

TEST_F(Session, LatchedInputIsSeenByOneStepOnly) {
  session.StartGame(&level, nullptr);
  input.IsMoveRightInput = true;
  input.IsMoveUpInput = true;
  session.Step();
  EXPECT_FALSE(input.IsMoveRightInput) << "the latch is cleared by the step";
  EXPECT_EQ(Ball()->direction()->value, 8 | 2);
  session.Step();
  EXPECT_EQ(Ball()->direction()->value, 0);
}

TEST_F(Session, RestartTearsDownTheOldGameAndKeepsTheAccumulator) {
  session.StartGame(&level, nullptr);
  session.Running(true);
  session.Tick(0.05f);
  const float carried = session.accumulatedTime();
  bool oldBallDestroyed = false;
  // Has to be registered before the second StartGame, which destroys this ball.
  Ball()->OnDestroyed.Add([&](ecs::Entity&) { oldBallDestroyed = true; });
  session.StartGame(&level, nullptr);
  EXPECT_FALSE(session.Running());
  EXPECT_TRUE(oldBallDestroyed);
  EXPECT_FLOAT_EQ(session.accumulatedTime(), carried);
  EXPECT_EQ(session.contexts()->game().GetGroup(GameMatcher::Ball()).count(), 1);
}

TEST_F(Session, ContinueAfterGameOverNeedsABall) {
  EXPECT_FALSE(session.ContinueGameAfterGameOver());
  session.StartGame(&level, nullptr);
  // Sets up a lost game by hand, so the revival can be checked without playing to a third death.
  Ball()->ReplaceGameOver(false);
  Ball()->ReplaceLife(0);
  EXPECT_TRUE(session.ContinueGameAfterGameOver());
  EXPECT_FALSE(Ball()->hasGameOver());
  EXPECT_EQ(Ball()->life()->value, 3);
  EXPECT_EQ(Ball()->countdownAfterDeath()->value, 0);
}

}  // namespace
}  // namespace kolo
