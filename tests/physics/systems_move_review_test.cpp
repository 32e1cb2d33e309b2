#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "level/kolo_const.hpp"
#include "physics/ball_movement_system.hpp"
#include "systems_world.hpp"

namespace kolo {
namespace {

using test::SystemsWorld;

// Puts the ceiling slope (solid top-left half, its diagonal local x + y = 11) in a cell.
void PutCeilingSlope(SystemsWorld& world, int column, int row) {
  LevelData& level = world.level();
  level.tileMap[static_cast<size_t>(row * level.mTileMapWidth + column)] =
      KoloConst::ID_TRIANGLE_TOP_LEFT;
}

struct WaterColumnCase {
  std::string startColumnRow2;  // cells (1, 2) and (2, 2)
  int expectedVy;
};
std::ostream& operator<<(std::ostream& os, const WaterColumnCase& c) {
  return os << "row 2 columns 1-2 '" << c.startColumnRow2 << "'";
}

class SurfacingColumn : public ::testing::TestWithParam<WaterColumnCase> {};

// A large ball floating up under the ceiling slope of cell (1, 1), centre (23, 25) in
// column 1. Pass 1 is blocked by the slope: the corner slide moves the centre to x 24
// (column 2) and up to 24, then the ceiling hit turns -45 into 22. Pass 2 goes down to 25
// (row 2) and is free: the surfacing test looks at the column the step started in, not
// the one the slide moved the ball into.
TEST_P(SurfacingColumn, LooksAtTheColumnOfTheStartingCentreAfterACornerSlide) {
  const WaterColumnCase c = GetParam();
  SystemsWorld world({"....", "....", "." + c.startColumnRow2 + ".", "...."});
  PutCeilingSlope(world, 1, 1);
  GameEntity& ball = world.AddBall(15, 17, BallForm::LargeBall);
  ball.ReplaceVelocity(0, -45);
  ball.ReplaceMass(1.0f, KoloConst::UWATER_LARGE_MAX_GRAVITY,
                   KoloConst::LARGE_UWATER_GRAVITY_ACCELL);
  BallMovementSystem system(world.contexts(), world.services());
  system.Execute();
  EXPECT_EQ(ball.position()->x, 16);
  EXPECT_EQ(ball.position()->y, 17);
  EXPECT_FALSE(ball.isCollisionFlag());
  // Dry start column: 22 is above 21 and halves to 11; wet: 22 stays, the bound 2 ends
  // the passes. Buoyancy then adds -2.
  EXPECT_EQ(ball.velocity()->y, c.expectedVy);
}

INSTANTIATE_TEST_SUITE_P(BallMovement, SurfacingColumn,
                         ::testing::Values(WaterColumnCase{".~", 9}, WaterColumnCase{"~.", 20}));

// A small ball moving left against the underside of the ceiling slope of cell (2, 1):
// straight on and one pixel up meet the slope, one pixel down is free.
TEST(BallMovement, BallFollowsACeilingSlopeDownWhenTheClimbIsBlocked) {
  SystemsWorld world({".....", ".....", ".....", "....."});
  PutCeilingSlope(world, 2, 1);
  GameEntity& ball = world.AddBall(29, 16);
  ball.ReplaceVelocity(-48, 0);
  ball.ReplaceMass(1.0f, 80, 4);
  ball.ReplaceDirection(KoloConst::MOVE_LEFT);
  BallMovementSystem system(world.contexts(), world.services());
  system.Execute();
  // -54 after the acceleration: five passes, each one pixel left and one down.
  EXPECT_EQ(ball.velocity()->x, -54);
  EXPECT_EQ(ball.position()->x, 24);
  EXPECT_EQ(ball.position()->y, 21);
  EXPECT_EQ(ball.velocity()->y, 4);
  // Cleared by each pass, then set again by that pass's blocked climb probe.
  EXPECT_TRUE(ball.isCollisionFlag());
}

}  // namespace
}  // namespace kolo
