/*
 * Runs five ball systems one at a time on a tiny map and checks the components each one leaves on
 * the ball. A test builds a fresh SystemsWorld, adds a ball, sets the components the system reads,
 * then constructs the system from the world's contexts and services and calls Execute once per
 * simulated step. The parameterised suites take start state and expected result from one table
 * row, and the plain tests step through a sequence by hand. The ball and its components must be in
 * place before Execute.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "level/kolo_const.hpp"
#include "physics/limit_velocity_filter_system.hpp"
#include "physics/movement_input_system.hpp"
#include "physics/slide_control_update_system.hpp"
#include "physics/update_ball_gravity_system.hpp"
#include "physics/update_ball_jump_system.hpp"
#include "systems_world.hpp"

namespace kolo {
namespace {

using test::SystemsWorld;

// Column 0 dry, column 1 water, column 2 a wet brick; all three rows alike.
const std::vector<std::string> kDryWet = {".~w", ".~w", ".~w"};

struct InputCase {
  bool up, down, right, left;
  // A sum of bits: up gives 8, down 4, right and left together 3. Opposite directions do not
  // cancel, so all four held give 15.
  int expected;
};
// GoogleTest finds this operator through the struct's namespace and uses it to describe the
// failing row.
std::ostream& operator<<(std::ostream& os, const InputCase& c) {
  return os << "up " << c.up << " down " << c.down << " right " << c.right << " left " << c.left;
}

class MovementInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(MovementInput, HeldInputsBecomeDirectionBitsAndCleanupClearsThem) {
  const InputCase c = GetParam();
  SystemsWorld world(kDryWet);
  GameEntity& ball = world.AddBall(0, 0);
  GameContext& game = world.game();
  game.isMoveUpInput(c.up);
  game.isMoveDownInput(c.down);
  game.isMoveRightInput(c.right);
  game.isMoveLeftInput(c.left);
  MovementInputSystem system(world.contexts(), world.services());
  system.Execute();
  EXPECT_EQ(ball.direction()->value, c.expected);
  // Cleanup ends the step by dropping the four input flags; a flag left set would count as held in
  // the next step too.
  system.Cleanup();
  EXPECT_FALSE(game.isMoveUpInput() || game.isMoveDownInput() || game.isMoveRightInput() ||
               game.isMoveLeftInput());
  // With the flags gone this step must overwrite the old direction, for example 15, and not merely
  // leave it in place.
  system.Execute();
  EXPECT_EQ(ball.direction()->value, KoloConst::MOVE_STAT);
}

INSTANTIATE_TEST_SUITE_P(Systems, MovementInput,
                         ::testing::Values(InputCase{false, false, false, false, 0},
                                           InputCase{true, false, false, false, 8},
                                           InputCase{false, true, false, false, 4},
                                           InputCase{false, false, true, true, 3},
                                           InputCase{true, true, true, true, 15}));

struct GravityCase {
  BallForm form;
  // Cells are 12 pixels wide, so 12 is the left edge of column 1 and 24 that of column 2.
  int topLeftX;     // 0: dry column, 12: water, 24: wet brick
  int bonusRemain;  // -1: none
  bool grounded;
  int expectedMax, expectedAccel;
  bool expectedBonusFlag;
  bool expectedGrounded;
};
std::ostream& operator<<(std::ostream& os, const GravityCase& c) {
  return os << "form " << static_cast<int>(c.form) << ", x " << c.topLeftX << ", bonus "
            << c.bonusRemain << (c.grounded ? ", grounded" : "");
}

class BallGravity : public ::testing::TestWithParam<GravityCase> {};

TEST_P(BallGravity, ChoosesTheRowForFormAndWaterAndRunsTheBonus) {
  const GravityCase c = GetParam();
  SystemsWorld world(kDryWet);
  // The centre decides: top-left x + half lands in the column of topLeftX for both forms.
  GameEntity& ball = world.AddBall(c.topLeftX, 0, c.form);
  ball.ReplaceVelocity(7, 10);
  ball.isGrounded(c.grounded);
  // Zero is a real start value and is stored; a negative one leaves the component off, so "absent"
  // and "0 left" are separate cases.
  if (c.bonusRemain >= 0) ball.ReplaceGravityBonusTime(c.bonusRemain);
  UpdateBallGravitySystem system(world.contexts(), world.services());
  system.Execute();
  EXPECT_EQ(ball.mass()->maxGravityVelocity, c.expectedMax);
  EXPECT_EQ(ball.mass()->gravityAccel, c.expectedAccel);
  EXPECT_FLOAT_EQ(ball.mass()->value, 1.0f);
  EXPECT_EQ(ball.isGravityBonus(), c.expectedBonusFlag);
  EXPECT_EQ(ball.isGrounded(), c.expectedGrounded);
  // From 2 up the component survives with one step less, 400 to 399 or 2 to 1. From 1 or 0, or if
  // it was never there, it must be absent afterwards.
  if (c.bonusRemain >= 2) {
    ASSERT_TRUE(ball.hasGravityBonusTime());
    EXPECT_EQ(ball.gravityBonusTime()->remain, c.bonusRemain - 1);
  } else {
    EXPECT_FALSE(ball.hasGravityBonusTime());
  }
}

constexpr BallForm S = BallForm::SmallBall;
constexpr BallForm L = BallForm::LargeBall;

// Form and wetness choose the normal pair, and a running bonus flips both signs: a small dry ball
// goes from 80 and 4 to -80 and -4, a large one in water from -30 and -2 to 30 and 2.
INSTANTIATE_TEST_SUITE_P(
    Systems, BallGravity,
    ::testing::Values(GravityCase{S, 0, -1, false, 80, 4, false, false},
                      GravityCase{L, 0, -1, false, 38, 3, false, false},
                      GravityCase{S, 12, -1, false, 42, 6, false, false},
                      GravityCase{L, 12, -1, false, -30, -2, false, false},
                      // A wet brick under the centre counts as water.
                      GravityCase{S, 24, -1, false, 42, 6, false, false},
                      GravityCase{S, 0, 400, true, -80, -4, true, true},
                      GravityCase{L, 12, 2, false, 30, 2, true, false},
                      // The last step of the bonus: normal values, flags cleared.
                      GravityCase{S, 0, 1, true, 80, 4, false, false},
                      // A restored bonus at 0 sets and clears the flag in one step.
                      GravityCase{S, 0, 0, true, 80, 4, false, false}));

// A large ball in water is pulled upwards, so when grounded its vertical speed is reversed from 10
// to -10, while x keeps its 7.
TEST(BallGravity, GroundedLargeBallInWaterStartsRisingAtOnce) {
  SystemsWorld world(kDryWet);
  GameEntity& ball = world.AddBall(12, 0, BallForm::LargeBall);
  ball.ReplaceVelocity(7, 10);
  ball.isGrounded(true);
  UpdateBallGravitySystem system(world.contexts(), world.services());
  system.Execute();
  EXPECT_EQ(ball.velocity()->x, 7);
  EXPECT_EQ(ball.velocity()->y, -10);

  // Off the ground the same speed of 10 must survive the step, which ties the reversal to the
  // grounded flag.
  ball.isGrounded(false);
  ball.ReplaceVelocity(7, 10);
  system.Execute();
  EXPECT_EQ(ball.velocity()->y, 10);
}

struct JumpBonusCase {
  int remain;
  int offset;  // -1000: no component
  bool gravityBonus;
  // Here too -1000 means no component, so the system must not create one.
  int expectedOffset;
  // 0 differs from -1: the component is still there and holds 0.
  int expectedRemain;  // -1: removed
};
std::ostream& operator<<(std::ostream& os, const JumpBonusCase& c) {
  return os << "remain " << c.remain << ", offset " << c.offset;
}

class JumpBonus : public ::testing::TestWithParam<JumpBonusCase> {};

TEST_P(JumpBonus, HoldsTheOffsetAtEightyWhileItCountsDown) {
  const JumpBonusCase c = GetParam();
  SystemsWorld world(kDryWet);
  GameEntity& ball = world.AddBall(0, 0);
  if (c.offset != -1000) ball.ReplaceJumpOffset(c.offset);
  ball.isGravityBonus(c.gravityBonus);
  ball.ReplaceJumpBonusTime(c.remain);
  UpdateBallJumpSystem system(world.contexts(), world.services());
  system.Execute();
  if (c.expectedOffset == -1000) {
    EXPECT_FALSE(ball.hasJumpOffset());
  } else {
    EXPECT_EQ(ball.jumpOffset()->value, c.expectedOffset);
  }
  if (c.expectedRemain < 0) {
    EXPECT_FALSE(ball.hasJumpBonusTime());
  } else {
    ASSERT_TRUE(ball.hasJumpBonusTime());
    EXPECT_EQ(ball.jumpBonusTime()->remain, c.expectedRemain);
  }
}

// A running bonus pulls the offset to at least 80 upwards: absent or -10 becomes -80, but -90 is
// already stronger and stays. Under the gravity bonus the sign turns, giving 80. With 1 left the
// offset is still applied before the component goes.
INSTANTIATE_TEST_SUITE_P(Systems, JumpBonus,
                         ::testing::Values(JumpBonusCase{400, -1000, false, -80, 399},
                                           JumpBonusCase{400, -10, false, -80, 399},
                                           JumpBonusCase{400, -90, false, -90, 399},
                                           JumpBonusCase{400, 0, true, 80, 399},
                                           JumpBonusCase{1, 0, false, -80, -1},
                                           // Restored at 0: skipped, kept, untouched.
                                           JumpBonusCase{0, 5, false, 5, 0},
                                           JumpBonusCase{0, -1000, false, -1000, 0}));

// The ball starts without a slide control component, so the first step has to create it with 1.
TEST(SlideControl, CountsOneTwoZeroStartingFromAbsent) {
  SystemsWorld world(kDryWet);
  GameEntity& ball = world.AddBall(0, 0);
  SlideControlUpdateSystem system(world.contexts(), world.services());
  // Seven steps cover two full rounds of three and the start of a third.
  for (const int expected : {1, 2, 0, 1, 2, 0, 1}) {
    system.Execute();
    EXPECT_EQ(ball.slideControl()->value, expected);
  }
}

TEST(LimitVelocity, ClampsBothAxesToOneHundredFifty) {
  struct Case {
    int x, y, ex, ey;
  };
  // The rows cover values beyond, exactly at and one past the limit, and a 3 that must pass
  // unchanged. INT32_MIN has no positive counterpart in 32 bits, so a clamp that first took the
  // absolute value would overflow.
  for (const Case c : {Case{-200, 160, -150, 150}, Case{150, -150, 150, -150},
                       Case{-151, 3, -150, 3}, Case{INT32_MIN, INT32_MAX, -150, 150}}) {
    SystemsWorld world(kDryWet);
    GameEntity& ball = world.AddBall(0, 0);
    ball.ReplaceVelocity(c.x, c.y);
    LimitVelocityFilterSystem system(world.contexts(), world.services());
    system.Execute();
    EXPECT_EQ(ball.velocity()->x, c.ex);
    EXPECT_EQ(ball.velocity()->y, c.ey);
  }
}

}  // namespace
}  // namespace kolo
