#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "level/kolo_const.hpp"
#include "physics/ball_movement_system.hpp"
#include "systems_world.hpp"

namespace kolo {
namespace {

using test::SystemsWorld;

// Five columns, a floor in row 4 (y 48..59). A small ball rests on it with its top-left
// at y 36; at x 12 its square covers column 1 only.
const std::vector<std::string> kFloor = {
    ".....", ".....", ".....", ".....", "#####",
};
// The same upside down, for the gravity bonus: a small ball at y 12 touches the ceiling.
const std::vector<std::string> kCeiling = {
    "#####", ".....", ".....", ".....", ".....",
};

struct Moved {
  int x, y, vx, vy, jo;
};

Moved Step(SystemsWorld& world, int times = 1) {
  BallMovementSystem system(world.contexts(), world.services());
  for (int i = 0; i < times; ++i)
    system.Execute();
  GameEntity& b = world.ball();
  return {b.position()->x, b.position()->y, b.velocity()->x, b.velocity()->y,
          b.jumpOffset()->value};
}

struct LandingCase {
  bool gravityBonus;
  int vy;
  int expectedVy;
};
std::ostream& operator<<(std::ostream& os, const LandingCase& c) {
  return os << "vy " << c.vy << (c.gravityBonus ? " with gravity bonus" : "");
}

class Landing : public ::testing::TestWithParam<LandingCase> {};

TEST_P(Landing, ReboundsAtHalfSpeedOrTheMinimumAndStaysPut) {
  const LandingCase c = GetParam();
  const bool down = c.vy > 0;
  SystemsWorld world(down ? kFloor : kCeiling);
  GameEntity& ball = world.AddBall(12, down ? 36 : 12);
  ball.ReplaceVelocity(0, c.vy);
  if (c.gravityBonus) {
    ball.isGravityBonus(true);
    ball.ReplaceMass(1.0f, -80, -4);
  } else {
    ball.ReplaceMass(1.0f, 80, 4);
  }
  const Moved m = Step(world);
  // Grounded after the landing, so gravity leaves the rebound as it is.
  EXPECT_EQ(m.vy, c.expectedVy);
  EXPECT_EQ(m.y, down ? 36 : 12);
  EXPECT_TRUE(ball.isGrounded());
  EXPECT_EQ(m.jo, 0);
}

INSTANTIATE_TEST_SUITE_P(BallMovement, Landing,
                         ::testing::Values(LandingCase{false, 15, 10}, LandingCase{false, 19, 10},
                                           LandingCase{false, 20, -10}, LandingCase{false, 80, -40},
                                           LandingCase{false, 81, -40}, LandingCase{false, 90, -45},
                                           LandingCase{true, -15, -10}, LandingCase{true, -19, -10},
                                           LandingCase{true, -45, 22},
                                           // With the bonus a blocked probe downward lands too.
                                           LandingCase{true, 15, -10}));

TEST(BallMovement, CeilingHitBouncesDownAndGravityAddsInTheSameStep) {
  SystemsWorld world(kCeiling);
  GameEntity& ball = world.AddBall(12, 12);
  ball.ReplaceVelocity(0, -60);
  ball.ReplaceMass(1.0f, 80, 4);
  const Moved m = Step(world);
  // Pass 1 blocked: vy 30, no move. Passes 2 and 3 (bound 30 / 10) move down; gravity +4.
  EXPECT_EQ(m.y, 14);
  EXPECT_EQ(m.vy, 34);
  EXPECT_FALSE(ball.isGrounded());
}

// A brick in cell (0, 0). A small ball with top-left (9, 10) overlaps it with mask pixel
// [1][2]; at (10, 10) only its empty corner lies over the brick.
const std::vector<std::string> kCorner = {
    "#....",
    ".....",
    ".....",
    ".....",
};

TEST(BallMovement, CornerSlideMoveStandsWhenThePassThenHitsTheCeiling) {
  SystemsWorld world(kCorner);
  GameEntity& ball = world.AddBall(9, 11);
  ball.ReplaceVelocity(0, -15);
  ball.ReplaceMass(1.0f, 80, 4);
  ball.isCollisionFlag(true);
  const Moved m = Step(world);
  // Slid right and up one pixel; the ceiling branch then halves the speed (7) without
  // moving back, and gravity adds 4.
  EXPECT_EQ(m.x, 10);
  EXPECT_EQ(m.y, 10);
  EXPECT_EQ(m.vy, 11);
  EXPECT_FALSE(ball.isCollisionFlag());
}

TEST(BallMovement, CornerSlideWaitsForTheSlideCounter) {
  SystemsWorld world(kCorner);
  GameEntity& ball = world.AddBall(9, 11);
  ball.ReplaceVelocity(0, -15);
  ball.ReplaceMass(1.0f, 80, 4);
  ball.isCollisionFlag(true);
  ball.ReplaceSlideControl(1);
  const Moved m = Step(world);
  EXPECT_EQ(m.x, 9);
  EXPECT_EQ(m.y, 11);
  EXPECT_EQ(m.vy, 11);
  EXPECT_TRUE(ball.isCollisionFlag());
}

// Dry rows 0..1 (y < 24), water from row 2 down.
const std::vector<std::string> kPool = {
    "...", "...", "~~~", "~~~", "~~~", "~~~",
};

struct SurfaceCase {
  int topLeftY;
  int vy;
  int expectedY;
  int expectedVy;
};
std::ostream& operator<<(std::ostream& os, const SurfaceCase& c) {
  return os << "y " << c.topLeftY << ", vy " << c.vy;
}

class Surfacing : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(Surfacing, LargeBallSlowsAtEveryDryProbeRowThenBuoyancyActs) {
  const SurfaceCase c = GetParam();
  SystemsWorld world(kPool);
  GameEntity& ball = world.AddBall(10, c.topLeftY, BallForm::LargeBall);
  ball.ReplaceVelocity(0, c.vy);
  ball.ReplaceMass(1.0f, KoloConst::UWATER_LARGE_MAX_GRAVITY,
                   KoloConst::LARGE_UWATER_GRAVITY_ACCELL);
  const Moved m = Step(world);
  EXPECT_EQ(m.y, c.expectedY);
  EXPECT_EQ(m.vy, c.expectedVy);
}

INSTANTIATE_TEST_SUITE_P(
    BallMovement, Surfacing,
    ::testing::Values(
        // Centre 24: the probe row 23 is dry. -25 halves to -13 (one pass), buoyancy -2.
        SurfaceCase{16, -25, 15, -15},
        // Within -20 .. 21 the ball stops dead, then buoyancy gives -2.
        SurfaceCase{16, -20, 15, -2},
        // Both passes dry: -45 -> -23 -> -12 (the bound falls to 1), then -14.
        SurfaceCase{16, -45, 14, -14},
        // Deep in the water nothing halves; rising faster than 30 gets -2 more, unclamped.
        SurfaceCase{52, -45, 48, -47}));

// A small ball rests on the rubber floor of row 4.
const std::vector<std::string> kRubberFloor = {
    ".....", ".....", ".....", ".....", "BBBBB",
};

TEST(BallMovement, RubberLandingWithUpHeldBoostsAndJumpsInTheSameStep) {
  SystemsWorld world(kRubberFloor);
  GameEntity& ball = world.AddBall(12, 36);
  ball.ReplaceVelocity(0, 10);
  ball.ReplaceMass(1.0f, 80, 4);
  ball.ReplaceDirection(KoloConst::MOVE_UP);
  ball.isGrounded(true);
  Moved m = Step(world);
  EXPECT_EQ(m.jo, -10);
  EXPECT_EQ(m.vy, -77);
  EXPECT_FALSE(ball.isGrounded());
  EXPECT_FALSE(ball.isCollisionRubberFlag());

  // The next landing on rubber with up held adds another -10.
  ball.ReplaceVelocity(0, 10);
  ball.isGrounded(true);
  m = Step(world);
  EXPECT_EQ(m.jo, -20);
  EXPECT_EQ(m.vy, -87);
}

TEST(BallMovement, RubberFlagStaysWithoutUpAndBoostsALaterLandingOnBrick) {
  SystemsWorld rubber(kRubberFloor);
  GameEntity& onRubber = rubber.AddBall(12, 36);
  onRubber.ReplaceVelocity(0, 10);
  onRubber.ReplaceMass(1.0f, 80, 4);
  Moved m = Step(rubber);
  EXPECT_EQ(m.vy, 10);
  EXPECT_EQ(m.jo, 0);
  EXPECT_TRUE(onRubber.isCollisionRubberFlag());

  SystemsWorld brick(kFloor);
  GameEntity& ball = brick.AddBall(12, 36);
  ball.ReplaceVelocity(0, 10);
  ball.ReplaceMass(1.0f, 80, 4);
  ball.ReplaceDirection(KoloConst::MOVE_UP);
  ball.isCollisionRubberFlag(true);  // left over from an earlier rubber contact
  m = Step(brick);
  EXPECT_EQ(m.jo, -10);
  EXPECT_EQ(m.vy, -77);
  EXPECT_FALSE(ball.isCollisionRubberFlag());
}

// A large ball rests on the floor of row 4 with its top-left at y 32.
struct JumpCase {
  BallForm form;
  int jumpBonusRemain;  // -1: no component
  int startOffset;
  int expectedVy;
  int expectedJo;
};
std::ostream& operator<<(std::ostream& os, const JumpCase& c) {
  return os << "form " << static_cast<int>(c.form) << ", jump bonus " << c.jumpBonusRemain
            << ", offset " << c.startOffset;
}

class JumpFromFloor : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpFromFloor, StartsAtJumpStrengthPlusTheOffsetLeftAfterLandingAndDrift) {
  const JumpCase c = GetParam();
  SystemsWorld world(kFloor);
  const bool large = c.form == BallForm::LargeBall;
  GameEntity& ball = world.AddBall(12, large ? 32 : 36, c.form);
  ball.ReplaceVelocity(0, 10);
  ball.ReplaceMass(1.0f, large ? 38 : 80, large ? 3 : 4);
  ball.ReplaceDirection(KoloConst::MOVE_UP);
  ball.ReplaceJumpOffset(c.startOffset);
  if (c.jumpBonusRemain >= 0) ball.ReplaceJumpBonusTime(c.jumpBonusRemain);
  const Moved m = Step(world);
  EXPECT_EQ(m.vy, c.expectedVy);
  EXPECT_EQ(m.jo, c.expectedJo);
}

INSTANTIATE_TEST_SUITE_P(
    BallMovement, JumpFromFloor,
    ::testing::Values(JumpCase{BallForm::SmallBall, -1, -30, -67, 0},
                      // The landing resets the offset, the large ball's drift adds -5.
                      JumpCase{BallForm::LargeBall, -1, 0, -72, -5},
                      // A running jump bonus keeps the offset through the landing.
                      JumpCase{BallForm::SmallBall, 5, -80, -147, -80},
                      // remain 0 counts as no bonus at the landing, yet as present for the
                      // large ball's drift.
                      JumpCase{BallForm::SmallBall, 0, -80, -67, 0},
                      JumpCase{BallForm::LargeBall, 0, -80, -67, 0}));

const std::vector<std::string> kLongFloor = {
    "............", "............", "............", "............", "############",
};

TEST(BallMovement, HoldingRightRunsUpToTheLimitThenCyclesAndDropsSubPixels) {
  SystemsWorld world(kLongFloor);
  GameEntity& ball = world.AddBall(12, 36);
  ball.ReplaceVelocity(0, 10);
  ball.ReplaceMass(1.0f, 80, 4);
  ball.ReplaceDirection(KoloConst::MOVE_RIGHT);
  ball.isGrounded(true);
  const int expectedVx[] = {6, 12, 18, 24, 30, 36, 42, 48, 54, 50, 46, 52, 48, 54};
  const int expectedX[] = {12, 13, 14, 16, 19, 22, 26, 30, 35, 40, 44, 49, 53, 58};
  BallMovementSystem system(world.contexts(), world.services());
  for (int i = 0; i < 14; ++i) {
    system.Execute();
    EXPECT_EQ(ball.velocity()->x, expectedVx[i]) << "step " << i + 1;
    EXPECT_EQ(ball.position()->x, expectedX[i]) << "step " << i + 1;
    EXPECT_EQ(ball.velocity()->y, 10) << "step " << i + 1;
  }
}

struct SpeedCase {
  int remain;  // -1: no bonus
  int startVx;
  int expectedVx;
  bool bonusLeft;
};
std::ostream& operator<<(std::ostream& os, const SpeedCase& c) {
  return os << "remain " << c.remain << ", vx " << c.startVx;
}

class SpeedBonus : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedBonus, RaisesTheLimitAlsoInItsLastStep) {
  const SpeedCase c = GetParam();
  SystemsWorld world(kLongFloor);
  GameEntity& ball = world.AddBall(12, 36);
  ball.ReplaceVelocity(c.startVx, 10);
  ball.ReplaceMass(1.0f, 80, 4);
  ball.ReplaceDirection(KoloConst::MOVE_RIGHT);
  if (c.remain >= 0) ball.ReplaceSpeedBonusTime(c.remain);
  BallMovementSystem system(world.contexts(), world.services());
  system.Execute();
  EXPECT_EQ(ball.velocity()->x, c.expectedVx);
  EXPECT_EQ(ball.hasSpeedBonusTime(), c.bonusLeft);
  if (c.bonusLeft) {
    EXPECT_EQ(ball.speedBonusTime()->remain, c.remain - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(BallMovement, SpeedBonus,
                         ::testing::Values(SpeedCase{-1, 96, 92, false},
                                           SpeedCase{400, 96, 102, true},
                                           SpeedCase{400, 102, 98, true},
                                           SpeedCase{1, 96, 102, false},
                                           SpeedCase{0, 96, 102, false}));

// A wall in column 10 (x from 120) on the floor of row 4.
const std::vector<std::string> kWall = {
    "............", "............", "..........#.", "..........#.", "############",
};

TEST(BallMovement, WallWithCollisionFlagTurnsTheBallMidStepAndTheRestRollsBack) {
  SystemsWorld world(kWall);
  GameEntity& ball = world.AddBall(106, 36);
  ball.ReplaceVelocity(48, 0);
  ball.ReplaceMass(1.0f, 80, 4);
  ball.ReplaceDirection(KoloConst::MOVE_RIGHT);
  ball.isGrounded(true);
  ball.isCollisionFlag(true);
  const Moved m = Step(world);
  // 54 after acceleration: two pixels right, the wall (no free diagonal) turns it to -27,
  // and the last two passes roll it back.
  EXPECT_EQ(m.vx, -27);
  EXPECT_EQ(m.x, 106);
}

TEST(BallMovement, WallWithoutCollisionFlagStopsTheBallButNotItsSpeed) {
  SystemsWorld world(kWall);
  GameEntity& ball = world.AddBall(106, 36);
  ball.ReplaceVelocity(48, 0);
  ball.ReplaceMass(1.0f, 80, 4);
  ball.ReplaceDirection(KoloConst::MOVE_RIGHT);
  ball.isGrounded(true);
  Moved m = Step(world);
  EXPECT_EQ(m.vx, 54);
  EXPECT_EQ(m.x, 108);
  m = Step(world);
  EXPECT_EQ(m.vx, 50);
  EXPECT_EQ(m.x, 108);
}

// A 45-degree ramp of '/' slopes rising to the right, bricks under it: its surface is
// x + y = 143 all along.
const std::vector<std::string> kRamp = {
    "............", "............", "............", "............", "......./####",
    "....../#####", "...../######", "..../#######", ".../########", "############",
};

TEST(BallMovement, SlopeClimbsOnePixelUpForEveryPixelAcross) {
  SystemsWorld world(kRamp);
  // Resting on the ramp: the mask's lowest right pixel (sum 19) one short of the surface.
  GameEntity& ball = world.AddBall(40, 83);
  ball.ReplaceVelocity(48, 10);
  ball.ReplaceMass(1.0f, 80, 4);
  ball.ReplaceDirection(KoloConst::MOVE_RIGHT);
  ball.isGrounded(true);
  const Moved m = Step(world);
  EXPECT_EQ(m.vx, 54);
  EXPECT_EQ(m.vy, 10);
  EXPECT_EQ(m.x, 45);
  EXPECT_EQ(m.y, 78);
  EXPECT_FALSE(ball.isCollisionFlag());
}

TEST(BallMovement, DeadOrFinishedBallIsNeitherMovedNorRewritten) {
  for (const bool dead : {true, false}) {
    SystemsWorld world(kFloor);
    GameEntity& ball = world.AddBall(12, 12);
    ball.ReplaceVelocity(30, 30);
    ball.ReplaceMass(1.0f, 80, 4);
    if (dead) {
      ball.ReplaceDeath(true);
    } else {
      ball.ReplaceGameOver(true);
    }
    BallMovementSystem system(world.contexts(), world.services());
    system.Execute();
    EXPECT_EQ(ball.position()->x, 12);
    EXPECT_EQ(ball.position()->y, 12);
    EXPECT_EQ(ball.velocity()->y, 30);
    EXPECT_FALSE(ball.hasJumpOffset());
  }
}

TEST(BallMovement, BallWithoutVelocityOrJumpOffsetStartsFromZeroAndGainsBoth) {
  SystemsWorld world(kFloor);
  GameEntity& ball = world.AddBall(12, 12);
  ball.ReplaceMass(1.0f, 80, 4);
  const Moved m = Step(world);
  EXPECT_EQ(m.vx, 0);
  EXPECT_EQ(m.vy, 4);
  EXPECT_EQ(m.jo, 0);
  EXPECT_EQ(m.y, 12);
}

}  // namespace
}  // namespace kolo
