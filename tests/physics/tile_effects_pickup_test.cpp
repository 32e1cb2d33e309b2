// Rings, revival points and life pickups: each counts once, is found by its cell's grid
// id, and an entity of another kind at that cell is left alone.

#include <gtest/gtest.h>

#include <limits>

#include "physics/collision_test_world.hpp"
#include "physics/game_utilities.hpp"
#include "physics/tile_effects.hpp"
#include "world/wrapping_int.hpp"

namespace kolo {
namespace {

using test::CollisionWorld;
constexpr BallForm S = BallForm::SmallBall;
constexpr BallForm L = BallForm::LargeBall;

// A ball that has taken no ring may have no ring counter at all, so a missing component reads as 0
// and is never dereferenced.
int Rings(GameEntity& ball) {
  return ball.hasRingCollected() ? ball.ringCollected()->value : 0;
}

// An upright ring in column 2 (TOP in row 1, BOTTOM in row 2) on an empty 6 x 5 map.
struct UprightRing {
  // `top` and `bottom` are tile codes, and 0 leaves that cell empty. The ring entity goes to the
  // upper cell whatever the tiles are, since both halves credit the entity there. `ring` points to
  // an entity of `world`, so it is valid only as long as this struct lives.
  UprightRing(int top, int bottom, BallForm form) : world(6, 5, form) {
    world.SetTile(2, 1, top);
    world.SetTile(2, 2, bottom);
    ring = &world.AddRing(2, 1);
  }
  // Moves the ball's centre across the ring at height y, one pixel a probe; returns how
  // many probes were blocked.
  int Sweep(int y) {
    int blocked = 0;
    // The small ball's square runs from x - 6 to x + 5, so it goes from 2..13, left of the ring's
    // column (24..35), to 58..69, right of it, and stays inside the 72-pixel map.
    for (int x = 8; x <= 64; ++x) {
      // True means the place is free. The probe also collects what it touches, so it matters that
      // the loop goes on after a blocked probe: later positions still get their chance to collect.
      if (!GameUtilities::BallCollision(world.ball(), world.game(), x, y)) ++blocked;
    }
    return blocked;
  }
  CollisionWorld world;
  GameEntity* ring;
};

TEST(RingPickup, SmallBallThroughASmallRingCollectsItOnce) {
  UprightRing r(13, 14, S);
  EXPECT_EQ(r.Sweep(24), 0);  // centred on the ring's two cells: through without a block
  EXPECT_TRUE(r.ring->ring()->collected);
  // Many probes of the sweep touch the ring's cells, yet the count is 1 and the score 500, because
  // a ring marked collected gives nothing more.
  EXPECT_EQ(Rings(r.world.ball()), 1);
  EXPECT_EQ(r.world.score(), 500);
}

TEST(RingPickup, LargeBallIsStoppedBySmallRingAndCollectsNothing) {
  UprightRing r(13, 14, L);
  EXPECT_GT(r.Sweep(24), 0);
  EXPECT_FALSE(r.ring->ring()->collected);
  EXPECT_EQ(Rings(r.world.ball()), 0);
  // The score component appears with the first award, so its absence is a stronger check than a
  // score of 0.
  EXPECT_FALSE(r.world.ball().hasScore());
}

TEST(RingPickup, LargeBallThroughALargeRingCollectsItOnce) {
  UprightRing r(21, 22, L);
  EXPECT_EQ(r.Sweep(24), 0);
  EXPECT_TRUE(r.ring->ring()->collected);
  EXPECT_EQ(Rings(r.world.ball()), 1);
  EXPECT_EQ(r.world.score(), 500);
}

TEST(RingPickup, LowerHalfAloneCreditsTheRingAbove) {
  UprightRing r(0, 14, S);
  // At y 30 the square covers y 24..35, which is exactly row 2. Only the lower half is touched,
  // and the credit has to reach the entity one row up.
  EXPECT_EQ(r.Sweep(30), 0);
  EXPECT_TRUE(r.ring->ring()->collected);
  EXPECT_EQ(r.world.score(), 500);
}

TEST(RingPickup, RimOfTheLeftHalfOfAFlatLargeRingBlocksAndCollectsNothing) {
  CollisionWorld world(6, 5);
  world.SetTile(2, 2, 23);
  world.SetTile(3, 2, 24);
  GameEntity& ring = world.AddRing(2, 2);
  // Square x 20..31 reaches the left rim at x 24..25, y 30.
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 26, 30));
  // The left half gives up at its rim before it collects; the right half, tested next, collects
  // even when it blocks.
  EXPECT_FALSE(ring.ring()->collected);
  EXPECT_FALSE(world.ball().hasScore());
}

TEST(RingPickup, RimOfTheRightHalfBlocksAndStillCollects) {
  CollisionWorld world(6, 5);
  world.SetTile(2, 2, 23);
  world.SetTile(3, 2, 24);
  // The entity sits in the left cell, so the right half in column 3 must credit the cell one
  // column to its left.
  GameEntity& ring = world.AddRing(2, 2);
  // Square x 42..53 reaches the right rim at x 47..48, not the left one.
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 48, 30));
  EXPECT_TRUE(ring.ring()->collected);
  EXPECT_EQ(world.score(), 500);
}

TEST(RingPickup, HalfInTheFirstColumnOrRowCreditsNoCellOutsideTheMap) {
  // A right half in column 0 would name the last cell of the row above by its grid id;
  // a lower half in row 0 a negative id. Neither may collect the ring that sits there.
  CollisionWorld world(4, 4);
  world.SetTile(0, 1, 16);
  world.SetTile(3, 0, 15);
  GameEntity& ring = world.AddRing(3, 0);  // grid id 3 = GetIndexOf(-1, 1)
  // The square covers x -2..9, y 12..23, so it meets the right half in cell (0, 1). Its left
  // neighbour is (-1, 1), and on a map 4 wide that gives -1 + 1 * 4 = 3, the id of the ring at (3,
  // 0).
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 4, 18));
  EXPECT_FALSE(ring.ring()->collected);
  GameUtilities::CollectRing(world.ball(), world.game(), -1, 1);
  GameUtilities::CollectRing(world.ball(), world.game(), 3, -1);
  // Column 4 is one past the right edge; its id would be 4, which is cell (0, 1) of the next row.
  GameUtilities::CollectRing(world.ball(), world.game(), 4, 0);
  EXPECT_FALSE(ring.ring()->collected);
  EXPECT_FALSE(world.ball().hasScore());
}

// `Exit` and `Nothing` are used only as what is placed; no collecting routine belongs to them.
enum class Kind { Ring, Revival, Life, Exit, Nothing };

struct KindCase {
  Kind placed;
  Kind collected;  // the routine called on the cell
};

class CollectByKind : public testing::TestWithParam<KindCase> {};

TEST_P(CollectByKind, RoutineTakesOnlyItsOwnKind) {
  const KindCase& c = GetParam();
  CollisionWorld world(4, 4);
  // Two lives lie below the cap of five, so a pickup shows as 3 and a refused one as 2.
  world.ball().ReplaceLife(2);
  GameEntity* placed = nullptr;
  switch (c.placed) {
    case Kind::Ring:
      placed = &world.AddRing(1, 1);
      break;
    case Kind::Revival:
      placed = &world.AddRevivalPoint(1, 1);
      break;
    case Kind::Life:
      placed = &world.AddLifePickup(1, 1);
      break;
    case Kind::Exit:
      placed = &world.AddExit(1, 1, true);
      break;
    case Kind::Nothing:
      break;
  }
  switch (c.collected) {
    case Kind::Ring:
      GameUtilities::CollectRing(world.ball(), world.game(), 1, 1);
      break;
    case Kind::Revival:
      GameUtilities::CollectRevivalPoint(world.ball(), world.game(), 1, 1);
      break;
    // In the case table the only kind left for this branch is `Life`.
    default:
      GameUtilities::CollectLifePickup(world.ball(), world.game(), 1, 1);
      break;
  }
  // Everything below follows from this flag. For a ring with the life routine it is false: 0
  // points, no score component, still 2 lives, and the ring stays uncollected.
  const bool same = c.placed == c.collected;
  const int points = !same                          ? 0
                     : c.collected == Kind::Ring    ? 500
                     : c.collected == Kind::Revival ? 200
                                                    : 1000;
  EXPECT_EQ(world.score(), points);
  EXPECT_EQ(world.ball().hasScore(), same);
  EXPECT_EQ(Rings(world.ball()), same && c.collected == Kind::Ring ? 1 : 0);
  EXPECT_EQ(world.ball().hasRevivalData(), same && c.collected == Kind::Revival);
  EXPECT_EQ(world.ball().life()->value, same && c.collected == Kind::Life ? 3 : 2);
  // The checks on the ball above also hold for an empty cell; only the checks on the entity need
  // one.
  if (placed == nullptr) return;
  if (placed->hasRing()) {
    EXPECT_EQ(placed->ring()->collected, same);
  } else if (placed->hasRevivalPoint()) {
    EXPECT_EQ(placed->revivalPoint()->collected, same);
  } else if (placed->hasLifePickup()) {
    EXPECT_EQ(placed->lifePickup()->collected, same);
  } else {
    // The exit was placed open, and no routine may change that.
    EXPECT_TRUE(placed->exitPoint()->isOpen);
  }
}

// All five placed kinds are paired with all three routines: 3 matches and 12 refusals.
const KindCase kKindCases[] = {
    {Kind::Ring, Kind::Ring},    {Kind::Revival, Kind::Revival}, {Kind::Life, Kind::Life},
    {Kind::Ring, Kind::Life},    {Kind::Ring, Kind::Revival},    {Kind::Revival, Kind::Ring},
    {Kind::Revival, Kind::Life}, {Kind::Life, Kind::Ring},       {Kind::Life, Kind::Revival},
    {Kind::Exit, Kind::Ring},    {Kind::Exit, Kind::Revival},    {Kind::Exit, Kind::Life},
    {Kind::Nothing, Kind::Ring}, {Kind::Nothing, Kind::Revival}, {Kind::Nothing, Kind::Life},
};

INSTANTIATE_TEST_SUITE_P(Cases, CollectByKind, testing::ValuesIn(kKindCases));

TEST(RevivalPoint, KeepsCellAndCurrentFormAndCountsOnce) {
  CollisionWorld world(5, 5, L);
  GameEntity& first = world.AddRevivalPoint(1, 3);
  GameEntity& second = world.AddRevivalPoint(4, 0);
  GameUtilities::CollectRevivalPoint(world.ball(), world.game(), 1, 3);
  EXPECT_TRUE(first.revivalPoint()->collected);
  EXPECT_EQ(world.ball().revivalData()->respawnCellX, 1);
  EXPECT_EQ(world.ball().revivalData()->respawnCellY, 3);
  EXPECT_EQ(world.ball().revivalData()->respawnBallForm, L);
  EXPECT_EQ(world.score(), 200);

  // The form changes between the two touches, so a second write to the revival data would show as
  // S.
  world.ball().ReplaceBall(S);
  GameUtilities::CollectRevivalPoint(world.ball(), world.game(), 1, 3);
  EXPECT_EQ(world.ball().revivalData()->respawnBallForm, L);  // touching again changes nothing
  EXPECT_EQ(world.score(), 200);

  // A different point replaces the stored cell and form, and adds its own 200 to the score.
  GameUtilities::CollectRevivalPoint(world.ball(), world.game(), 4, 0);
  EXPECT_TRUE(second.revivalPoint()->collected);
  EXPECT_EQ(world.ball().revivalData()->respawnCellX, 4);
  EXPECT_EQ(world.ball().revivalData()->respawnCellY, 0);
  EXPECT_EQ(world.ball().revivalData()->respawnBallForm, S);
  EXPECT_EQ(world.score(), 400);
}

// With `hasLife` false the ball has no life component and `before` is not used; the pickup then
// counts from 0 and leaves 1.
struct LifeCase {
  bool hasLife;
  int before;
  int after;
};

class LifePickup : public testing::TestWithParam<LifeCase> {};

// The cap applies to the sum, so 9 lives become 10 and are cut to 5, while -3 becomes -2. A ball
// already at 5 still takes the pickup and its 1000 points.
TEST_P(LifePickup, AddsOneUpToFiveAndAlwaysScores) {
  const LifeCase& c = GetParam();
  CollisionWorld world(3, 3);
  if (c.hasLife) world.ball().ReplaceLife(c.before);
  GameEntity& pickup = world.AddLifePickup(1, 1);
  GameUtilities::CollectLifePickup(world.ball(), world.game(), 1, 1);
  EXPECT_TRUE(pickup.lifePickup()->collected);
  EXPECT_EQ(world.ball().life()->value, c.after);
  EXPECT_EQ(world.score(), 1000);
  // The second call finds the pickup collected. Starting from 3 lives, the result stays 4 and does
  // not become 5.
  GameUtilities::CollectLifePickup(world.ball(), world.game(), 1, 1);
  EXPECT_EQ(world.ball().life()->value, c.after);
  EXPECT_EQ(world.score(), 1000);
}

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// clang-format off
const LifeCase kLifeCases[] = {
    {false, 0, 1}, {true, 0, 1}, {true, 3, 4}, {true, 4, 5}, {true, 5, 5}, {true, 9, 5},
    {true, -3, -2},
    {true, kIntMax, kIntMin},  // the + 1 wraps before the cap
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, LifePickup, testing::ValuesIn(kLifeCases));

TEST(PickupSums, ScoreAndRingCountWrapAtThirtyTwoBits) {
  CollisionWorld world(3, 3);
  world.ball().ReplaceScore(kIntMax - 100);
  world.ball().ReplaceRingCollected(kIntMax);
  world.AddRing(1, 1);
  GameUtilities::CollectRing(world.ball(), world.game(), 1, 1);
  // The sum is kIntMax + 400; the first step past the maximum lands on kIntMin, which leaves 399
  // more.
  EXPECT_EQ(world.ball().score()->value, kIntMin + 399);
  EXPECT_EQ(world.ball().ringCollected()->value, kIntMin);
}

// Plain signed overflow is undefined in C++, so these cases pin the wrapped results. Twice kIntMax
// is 2^32 - 2, which wraps to -2, and twice kIntMin is -2^32, which wraps to 0.
TEST(PickupSums, WrappingAddIsTwosComplement) {
  EXPECT_EQ(WrapAdd(2, 3), 5);
  EXPECT_EQ(WrapAdd(-2, -3), -5);
  EXPECT_EQ(WrapAdd(kIntMax, 1), kIntMin);
  EXPECT_EQ(WrapAdd(kIntMin, -1), kIntMax);
  EXPECT_EQ(WrapAdd(kIntMax, kIntMax), -2);
  EXPECT_EQ(WrapAdd(kIntMin, kIntMin), 0);
}

}  // namespace
}  // namespace kolo
