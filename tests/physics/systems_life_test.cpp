/*
 * Runs the death, revival and exit-opening rules against a small hand-built level and checks the
 * ball's components after chosen numbers of steps. Each test puts events on the ball with Replace
 * calls, such as a death or a ring count, then executes the systems by hand. Death must run before
 * the after-death system, which counts down and then revives the ball or ends the game. The
 * form-change test also runs the growth system ahead of both, because its probes can cause a
 * further death in the same step.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "physics/after_death_system.hpp"
#include "physics/ball_change_form_system.hpp"
#include "physics/continue_game_after_game_over.hpp"
#include "physics/death_system.hpp"
#include "physics/open_exit_point_when_collect_full_ring_system.hpp"
#include "systems_world.hpp"

namespace kolo {
namespace {

using test::SystemsWorld;

// Five rows of ten cells with the floor in row 4; the E in cell (9, 3) supplies the exit that the
// exit tests read.
const std::vector<std::string> kRoom = {
    "..........", "..........", "..........", ".........E", "##########",
};

class LifeRules : public ::testing::Test {
 protected:
  LifeRules()
      : world(kRoom),
        death(world.contexts(), world.services()),
        afterDeath(world.contexts(), world.services()) {
    // Start cell (1, 2) gives pixel (12, 24). Size 16 means the large form, while AddBall makes a
    // small ball by default, so a revival at the start visibly changes both place and form.
    world.level().mStartCol = 1;
    world.level().mStartRow = 2;
    world.level().mStartBallSize = 16;
  }

  /// The two life systems in their order of the step.
  void Step() {
    // The countdown set by a death is already counted once in the same step, so 29 is the first
    // value a test can read.
    death.Execute();
    afterDeath.Execute();
  }

  // Declared before the systems because their constructors take its contexts; members are built in
  // declaration order and destroyed in reverse.
  SystemsWorld world;
  DeathSystem death;
  AfterDeathSystem afterDeath;
};

TEST_F(LifeRules, DeathTakesOneLifeOnceAndStartsTheCountdown) {
  GameEntity& ball = world.AddBall(50, 30);
  ball.ReplaceDeath(true);
  ball.ReplaceDeath(true);  // a second spike contact in the same step
  Step();
  EXPECT_EQ(ball.life()->value, 2);
  EXPECT_EQ(ball.countdownAfterDeath()->value, 29);
  Step();
  EXPECT_EQ(ball.life()->value, 2);
  EXPECT_EQ(ball.countdownAfterDeath()->value, 28);
}

// A missing life component counts as 0, so one death leaves -1. The second death is charged
// although the ball is still dead from the first.
TEST_F(LifeRules, DeathWithoutLifeComponentOrAtTheBottomOfTheRangeWraps) {
  GameEntity& ball = world.AddBall(50, 30);
  ball.RemoveLife();
  ball.ReplaceDeath(true);
  Step();
  EXPECT_EQ(ball.life()->value, -1);

  ball.ReplaceLife(INT_MIN);  // from a tampered saved game
  ball.ReplaceDeath(true);
  Step();
  EXPECT_EQ(ball.life()->value, INT_MAX);
}

TEST_F(LifeRules, LastLifeEndsTheGameTwentyNineStepsLaterWhereTheBallDied) {
  GameEntity& ball = world.AddBall(50, 30);
  ball.ReplaceLife(1);
  ball.ReplaceDeath(true);
  Step();  // update N
  // These 28 steps take the countdown from 29 to 1; the game over may appear only on the step
  // after them.
  for (int n = 1; n <= 28; ++n) {
    Step();
    ASSERT_FALSE(ball.hasGameOver()) << n;
  }
  EXPECT_EQ(ball.countdownAfterDeath()->value, 1);
  Step();  // update N + 29
  ASSERT_TRUE(ball.hasGameOver());
  EXPECT_FALSE(ball.gameOver()->passed);
  EXPECT_TRUE(ball.hasDeath());
  EXPECT_FALSE(ball.hasCountdownAfterDeath());
  EXPECT_EQ(ball.position()->x, 50);
  EXPECT_EQ(ball.position()->y, 30);
  EXPECT_EQ(ball.life()->value, 0);
}

TEST_F(LifeRules, RevivalWithoutRevivalDataGoesToTheStartCellAndClearsTheBall) {
  GameEntity& ball = world.AddBall(50, 30);
  ball.ReplaceVelocity(33, -20);
  ball.ReplaceJumpOffset(-30);
  ball.ReplaceSlideControl(2);
  ball.ReplaceScore(1200);
  ball.isGrounded(true);
  ball.isGravityBonus(true);
  ball.ReplaceSpeedBonusTime(100);
  ball.ReplaceGravityBonusTime(100);
  ball.ReplaceJumpBonusTime(100);
  // Step runs no form-change system, so this request is still pending when the revival removes it.
  ball.ReplaceBallChangeForm(BallForm::LargeBall);
  ball.ReplaceDeath(true);
  // After 29 steps the countdown stands at 1 and the ball is still dead; the thirtieth step
  // revives it.
  for (int n = 0; n < 29; ++n)
    Step();
  ASSERT_TRUE(ball.hasDeath());
  Step();
  EXPECT_FALSE(ball.hasDeath());
  EXPECT_FALSE(ball.hasCountdownAfterDeath());
  EXPECT_EQ(ball.position()->x, 12);
  EXPECT_EQ(ball.position()->y, 24);
  EXPECT_EQ(ball.ball()->value, BallForm::LargeBall);  // start size 16
  EXPECT_EQ(ball.velocity()->x, 0);
  EXPECT_EQ(ball.velocity()->y, 0);
  EXPECT_FALSE(ball.isGrounded());
  EXPECT_FALSE(ball.isGravityBonus());
  EXPECT_FALSE(ball.hasSpeedBonusTime() || ball.hasGravityBonusTime() || ball.hasJumpBonusTime() ||
               ball.hasBallChangeForm());
  EXPECT_EQ(ball.life()->value, 2);
  // Jump offset, slide counter and score survive a revival. Their nonzero values here would expose
  // an accidental reset.
  EXPECT_EQ(ball.jumpOffset()->value, -30);
  EXPECT_EQ(ball.slideControl()->value, 2);
  EXPECT_EQ(ball.score()->value, 1200);
}

// Cell (4, 9) becomes pixel (48, 108). Row 9 lies below the five-row room, so the position comes
// straight from the stored cell and is not limited to the map.
TEST_F(LifeRules, RevivalAtTheRevivalPointTakesItsCellAndForm) {
  GameEntity& ball = world.AddBall(50, 30);
  ball.ReplaceRevivalData(4, 9, BallForm::LargeBall);
  ball.ReplaceDeath(true);
  for (int n = 0; n < 30; ++n)
    Step();
  EXPECT_FALSE(ball.hasDeath());
  EXPECT_EQ(ball.position()->x, 48);
  EXPECT_EQ(ball.position()->y, 108);
  EXPECT_EQ(ball.ball()->value, BallForm::LargeBall);
}

TEST_F(LifeRules, ContinueAfterGameOverRevivesOnTheNextStepWithThreeLives) {
  EXPECT_FALSE(ContinueGameAfterGameOver(world.game()));  // no ball yet

  GameEntity& ball = world.AddBall(50, 30);
  ball.ReplaceLife(1);
  ball.ReplaceDeath(true);
  for (int n = 0; n < 30; ++n)
    Step();
  ASSERT_TRUE(ball.hasGameOver());

  EXPECT_TRUE(ContinueGameAfterGameOver(world.game()));
  EXPECT_FALSE(ball.hasGameOver());
  EXPECT_EQ(ball.life()->value, 3);
  // With the countdown at 0 the next step revives at once, with no second wait, and the three
  // lives stay whole because no new death was raised.
  EXPECT_EQ(ball.countdownAfterDeath()->value, 0);
  Step();
  EXPECT_FALSE(ball.hasDeath());
  EXPECT_FALSE(ball.hasGameOver());
  EXPECT_EQ(ball.life()->value, 3);
  EXPECT_EQ(ball.position()->x, 12);
  EXPECT_EQ(ball.position()->y, 24);
}

TEST(LifeRulesWithFormChange, DeadBallStillGrowsAndItsProbesCanCostAnotherLife) {
  // A floor spike in cell (2, 3), its strip at x 28..32; the small ball beside it at x 12
  // does not reach it, the large ball grown straight up would.
  SystemsWorld world({"......", "......", "......", "..^...", "......", "......"});
  BallChangeFormSystem formChange(world.contexts(), world.services());
  DeathSystem death(world.contexts(), world.services());
  AfterDeathSystem afterDeath(world.contexts(), world.services());
  GameEntity& ball = world.AddBall(12, 36);

  // Step N: the movement's probes killed the ball and asked it to grow.
  ball.ReplaceDeath(true);
  ball.ReplaceBallChangeForm(BallForm::LargeBall);
  death.Execute();
  afterDeath.Execute();
  ASSERT_EQ(ball.life()->value, 2);

  // Step N + 1: the form change still runs for the dead ball; its first candidate touches
  // the spike again, which is a new death for the death rule later in the same step.
  formChange.Execute();
  death.Execute();
  afterDeath.Execute();
  EXPECT_EQ(ball.ball()->value, BallForm::LargeBall);
  // Straight up would be (12, 34). The spike rules that out, so the ball settles two pixels up and
  // two left.
  EXPECT_EQ(ball.position()->x, 10);
  EXPECT_EQ(ball.position()->y, 34);
  EXPECT_EQ(ball.life()->value, 1);
  // The new death restarts the countdown: without it this step would leave 28 and two lives.
  EXPECT_EQ(ball.countdownAfterDeath()->value, 29);
}

TEST(ExitOpening, OpensWhenTheCollectedRingsReachTheTotalAndStaysOpen) {
  SystemsWorld world(kRoom);
  world.level().mTotalNumRings = 2;
  GameEntity& ball = world.AddBall(0, 0);
  OpenExitPointWhenCollectFullRingSystem system(world.contexts(), world.services());
  // Stops the test here if the room gave no exit, since the lines below dereference it.
  ASSERT_NE(world.exit(), nullptr);

  system.Execute();  // nothing collected, nothing triggered
  EXPECT_FALSE(world.exit()->exitPoint()->isOpen);
  ball.ReplaceRingCollected(1);
  system.Execute();
  EXPECT_FALSE(world.exit()->exitPoint()->isOpen);
  ball.ReplaceRingCollected(2);
  system.Execute();
  EXPECT_TRUE(world.exit()->exitPoint()->isOpen);
  ball.ReplaceRingCollected(0);  // nothing in the rules closes it again
  system.Execute();
  EXPECT_TRUE(world.exit()->exitPoint()->isOpen);
}

// With a total of 0 the condition 0 of 0 already holds, yet the system compares only after the
// ring count has been written. Writing even an unchanged 0 is enough to open the exit.
TEST(ExitOpening, LevelWithoutRingsStaysClosedUntilSomethingCountsRings) {
  SystemsWorld world(kRoom);
  world.level().mTotalNumRings = 0;
  world.AddBall(0, 0);
  OpenExitPointWhenCollectFullRingSystem system(world.contexts(), world.services());
  system.Execute();
  EXPECT_FALSE(world.exit()->exitPoint()->isOpen);
  world.ball().ReplaceRingCollected(0);  // a restored count of 0
  system.Execute();
  EXPECT_TRUE(world.exit()->exitPoint()->isOpen);
}

}  // namespace
}  // namespace kolo
