// The probe over the cells under the ball: which cells it visits, in which order, the
// map's edges, and the worked cases where a probe both blocks and applies effects.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "physics/collision_test_world.hpp"
#include "physics/game_utilities.hpp"
#include "world/game_matcher.hpp"

namespace kolo {
namespace {

using test::CollisionWorld;
constexpr BallForm S = BallForm::SmallBall;
constexpr BallForm L = BallForm::LargeBall;

TEST(BallCollision, RoundedCornerBesideABrickPassesAndRaisesTheCollisionFlag) {
  CollisionWorld world(4, 4);
  world.SetTile(0, 0, 1);
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 16, 16));
  EXPECT_TRUE(world.ball().isCollisionFlag());
  EXPECT_FALSE(world.ball().isCollisionRubberFlag());
}

TEST(BallCollision, OnePixelCloserTheBrickBlocksWithoutAFlag) {
  CollisionWorld world(4, 4);
  world.SetTile(0, 0, 1);
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 15, 15));
  EXPECT_FALSE(world.ball().isCollisionFlag());
}

TEST(BallCollision, FlagsAreOnlyEverSetNeverCleared) {
  CollisionWorld world(4, 4);
  world.ball().isCollisionFlag(true);
  world.ball().isCollisionRubberFlag(true);
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 24, 24));
  EXPECT_TRUE(world.ball().isCollisionFlag());
  EXPECT_TRUE(world.ball().isCollisionRubberFlag());
}

TEST(BallCollision, BallOnABrickIsBlockedAndRubberMarksTheRebound) {
  CollisionWorld red(4, 4);
  red.SetTile(1, 1, 1);
  EXPECT_FALSE(GameUtilities::BallCollision(red.ball(), red.game(), 18, 18));
  EXPECT_FALSE(red.ball().isCollisionRubberFlag());
  CollisionWorld blue(4, 4);
  blue.SetTile(1, 1, 2);
  EXPECT_FALSE(GameUtilities::BallCollision(blue.ball(), blue.game(), 18, 18));
  EXPECT_TRUE(blue.ball().isCollisionRubberFlag());
  CollisionWorld wet(4, 4);
  wet.SetTile(1, 1, 65);
  EXPECT_FALSE(GameUtilities::BallCollision(wet.ball(), wet.game(), 18, 18));
}

struct EdgeCase {
  BallForm form;
  int x, y;  // centre
  bool free;
};

class MapEdge : public testing::TestWithParam<EdgeCase> {};

// An empty map of 5 x 4 cells: 60 x 48 pixels.
TEST_P(MapEdge, OutsideTheMapBlocks) {
  const EdgeCase& c = GetParam();
  CollisionWorld world(5, 4, c.form);
  EXPECT_EQ(GameUtilities::BallCollision(world.ball(), world.game(), c.x, c.y), c.free)
      << "centre (" << c.x << ", " << c.y << ")";
}

// clang-format off
const EdgeCase kEdgeCases[] = {
    // Left: truncation lets the square poke out up to 11 pixels; column -1 blocks from 12.
    {S, 0, 24, true}, {S, -5, 24, true}, {S, -6, 24, false},
    {L, -3, 24, true}, {L, -4, 24, false},
    // Top: no such slack; a centre above the top edge tests row -1.
    {S, 24, 0, true}, {S, 24, -1, false}, {L, 24, 0, true}, {L, 24, -1, false},
    {S, 24, -12, false}, {S, 24, -40, false},
    // Right and bottom: blocked as soon as the square's last pixel leaves the map.
    {S, 54, 24, true}, {S, 55, 24, false}, {L, 52, 24, true}, {L, 53, 24, false},
    {S, 24, 42, true}, {S, 24, 43, false}, {L, 24, 40, true}, {L, 24, 41, false},
    // Far outside, at the ends of the int range.
    {S, std::numeric_limits<int>::min(), 24, false},
    {S, std::numeric_limits<int>::max(), 24, false},
    {L, 24, std::numeric_limits<int>::min(), false},
    {L, 24, std::numeric_limits<int>::max(), false},
    {L, std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), false},
    {S, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, MapEdge, testing::ValuesIn(kEdgeCases));

TEST(BallCollision, ClosedExitBlocksAsSoonAsTheSquareReachesItsCell) {
  CollisionWorld closed(5, 5);
  closed.SetTile(2, 2, 9);
  closed.AddExit(2, 2, false);
  // The square spans x 13..24: one pixel column inside the exit cell, far from its strip.
  EXPECT_FALSE(GameUtilities::BallCollision(closed.ball(), closed.game(), 19, 30));
  EXPECT_TRUE(GameUtilities::BallCollision(closed.ball(), closed.game(), 18, 30));

  CollisionWorld open(5, 5);
  open.SetTile(2, 2, 9);
  open.AddExit(2, 2, true);
  EXPECT_TRUE(GameUtilities::BallCollision(open.ball(), open.game(), 19, 30));
  EXPECT_FALSE(open.ball().hasGameOver());
  EXPECT_TRUE(GameUtilities::BallCollision(open.ball(), open.game(), 30, 30));
  EXPECT_TRUE(open.ball().gameOver()->passed);
}

TEST(BallCollision, VisitsColumnsThenRowsAndKeepsGoingAfterABlock) {
  // Brick at (1, 1), revival points at (1, 2) and (2, 1). The last point reached gives the
  // revival cell: (2, 1) when columns are the outer loop, (1, 2) if rows were.
  CollisionWorld world(4, 4);
  world.SetTile(1, 1, 1);
  world.SetTile(1, 2, 7);
  world.SetTile(2, 1, 7);
  GameEntity& first = world.AddRevivalPoint(1, 2);
  GameEntity& second = world.AddRevivalPoint(2, 1);
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 24, 24));
  EXPECT_TRUE(first.revivalPoint()->collected);
  EXPECT_TRUE(second.revivalPoint()->collected);
  EXPECT_EQ(world.ball().revivalData()->respawnCellX, 2);
  EXPECT_EQ(world.ball().revivalData()->respawnCellY, 1);
  EXPECT_EQ(world.score(), 400);
}

TEST(BallCollision, TestsOnlyTheCellsUnderTheSquare) {
  // A life pickup right of and below a small ball's square, one pixel out of reach.
  CollisionWorld world(4, 4);
  world.SetTile(2, 1, 29);
  world.SetTile(1, 2, 29);
  GameEntity& right = world.AddLifePickup(2, 1);
  GameEntity& below = world.AddLifePickup(1, 2);
  world.ball().ReplaceLife(3);
  // Square x 12..23, y 12..23: the touch reach of 24 does not make the probe visit cells.
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 18));
  EXPECT_FALSE(right.lifePickup()->collected);
  EXPECT_FALSE(below.lifePickup()->collected);
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 19, 19));
  EXPECT_TRUE(right.lifePickup()->collected);
  EXPECT_TRUE(below.lifePickup()->collected);
  EXPECT_EQ(world.ball().life()->value, 5);
}

TEST(BallCollision, LargeBallProbesWithItsOwnSquare) {
  CollisionWorld world(4, 4, L);
  world.SetTile(2, 1, 1);
  // Small square at centre (16, 18) would end at x 21; the large one reaches x 23.
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 15, 18));
  world.ball().ReplaceBall(S);
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 17, 18));
  world.ball().ReplaceBall(L);
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 17, 18));
}

TEST(BallCollision, RingThenSpikeInOneProbeCollectsBeforeItKills) {
  // Small upright ring in column 1 (rows 1, 2), floor spike in column 2, row 1.
  CollisionWorld world(4, 4);
  world.SetTile(1, 1, 13);
  world.SetTile(1, 2, 14);
  world.SetTile(2, 1, 3);
  GameEntity& ring = world.AddRing(1, 1);
  std::vector<std::string> events;
  world.game()
      .GetGroup(GameMatcher::Ring())
      .OnEntityAdded.Add([&events](ecs::Group&, ecs::Entity&, int, ecs::IComponent*) {
        events.push_back("ring");
      });
  world.game()
      .GetGroup(GameMatcher::Death())
      .OnEntityAdded.Add([&events](ecs::Group&, ecs::Entity&, int, ecs::IComponent*) {
        events.push_back("death");
      });
  // Square x 18..29, y 14..25: both strips, below the ring's rim.
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 24, 20));
  EXPECT_TRUE(ring.ring()->collected);
  EXPECT_EQ(world.ball().ringCollected()->value, 1);
  EXPECT_EQ(world.score(), 500);
  EXPECT_TRUE(world.ball().death()->dirtyFlag);
  EXPECT_EQ(events, (std::vector<std::string>{"ring", "death"}));
}

TEST(BallCollision, RejectedProbeStillTakesTheLifeUnderItsSquare) {
  CollisionWorld world(4, 4);
  world.SetTile(1, 1, 29);
  world.SetTile(2, 1, 1);
  GameEntity& pickup = world.AddLifePickup(1, 1);
  world.ball().ReplaceLife(3);
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 24, 18));
  EXPECT_TRUE(pickup.lifePickup()->collected);
  EXPECT_EQ(world.ball().life()->value, 4);
  EXPECT_EQ(world.score(), 1000);
}

TEST(BallCollision, EveryCellAppliesItsEffectRingAndSpeedBlock) {
  CollisionWorld world(4, 4);
  world.SetTile(1, 1, 13);
  world.SetTile(1, 2, 14);
  world.SetTile(2, 2, 38);
  GameEntity& ring = world.AddRing(1, 1);
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 24, 20));
  EXPECT_TRUE(ring.ring()->collected);
  EXPECT_EQ(world.ball().speedBonusTime()->remain, 400);
}

TEST(BallCollision, MovingSpikeKillsWhereverItsSquareIsInsideItsRectangle) {
  // Patrol rectangle columns 1..4, rows 1..2; the spike's square at x 36..60, y 12..36.
  CollisionWorld world(6, 4);
  for (int c = 1; c < 5; ++c) {
    world.SetTile(c, 1, 10);
    world.SetTile(c, 2, 10);
  }
  world.AddSpike(1, 1, 5, 3, 24, 0);
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 24));
  EXPECT_FALSE(world.ball().hasDeath());
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 30, 24));
  EXPECT_TRUE(world.ball().death()->dirtyFlag);
}

}  // namespace
}  // namespace kolo
