// Contacts that do more than block: spikes, the exit, bonus blocks and form requests,
// each repeated the way the movement's probes repeat them.

#include <gtest/gtest.h>

#include "physics/collision_test_world.hpp"
#include "physics/game_utilities.hpp"
#include "world/game_matcher.hpp"

namespace kolo {
namespace {

using test::CollisionWorld;
constexpr BallForm S = BallForm::SmallBall;
constexpr BallForm L = BallForm::LargeBall;

// Counts the entity-added notifications of a component's group: one per add or replace.
struct Notices {
  // Counting starts here, so build it before the changes to be counted. The handler keeps this
  // object's address, so the object must not be copied or moved while notifications can still
  // arrive.
  Notices(GameContext& game, const ecs::Matcher& matcher) {
    game.GetGroup(matcher).OnEntityAdded.Add(
        [this](ecs::Group&, ecs::Entity&, int, ecs::IComponent*) { ++count; });
  }
  int count = 0;
};

// A touch replaces the death component even if its flag is already set, so whatever listens to the
// group is told again.
TEST(SpikeContact, EveryTouchSetsDeathAgain) {
  CollisionWorld world(4, 4);
  world.SetTile(1, 1, 3);
  Notices deaths(world.game(), GameMatcher::Death());
  // This replace is itself the first of the three notifications counted below.
  world.ball().ReplaceDeath(false);
  // The last two arguments are the ball's centre in pixels, and false means blocked. 18 is the
  // middle of cell 1, which spans 12 to 23.
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 18));
  EXPECT_TRUE(world.ball().death()->dirtyFlag);
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 18));
  EXPECT_EQ(deaths.count, 3);
}

// An open exit lets the ball through on both probes. The game-over component left by the first
// touch keeps the second from scoring again.
TEST(ExitContact, FirstTouchScoresFiveThousandAndEndsTheLevelOnce) {
  CollisionWorld world(4, 4);
  world.SetTile(1, 1, 9);
  world.AddExit(1, 1, true);
  Notices overs(world.game(), GameMatcher::GameOver());
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 18));
  EXPECT_EQ(world.ball().score()->value, 5000);
  EXPECT_TRUE(world.ball().gameOver()->passed);
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 18));
  EXPECT_EQ(world.ball().score()->value, 5000);
  // One notification shows that the second touch did not even replace the component with an equal
  // value.
  EXPECT_EQ(overs.count, 1);
}

TEST(ExitContact, AddsToAnExistingScore) {
  CollisionWorld world(4, 4);
  world.SetTile(1, 1, 9);
  world.AddExit(1, 1, true);
  world.ball().ReplaceScore(700);
  GameUtilities::BallCollision(world.ball(), world.game(), 18, 18);
  EXPECT_EQ(world.ball().score()->value, 5700);
}

// A game over with passed false means the ball has lost. The exit still lets it through, but must
// neither score nor turn the loss into a win.
TEST(ExitContact, BallThatAlreadyLostGetsNothing) {
  CollisionWorld world(4, 4);
  world.SetTile(1, 1, 9);
  world.AddExit(1, 1, true);
  world.ball().ReplaceGameOver(false);
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 18));
  EXPECT_FALSE(world.ball().hasScore());
  EXPECT_FALSE(world.ball().gameOver()->passed);
}

// With the exit closed the cell acts like a wall: the probe is blocked and the ball gains no
// component.
TEST(ExitContact, ClosedExitOnlyBlocks) {
  CollisionWorld world(4, 4);
  world.SetTile(1, 1, 9);
  world.AddExit(1, 1, false);
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 18));
  EXPECT_FALSE(world.ball().hasScore());
  EXPECT_FALSE(world.ball().hasGameOver());
}

TEST(ExitContact, AllExitCellsShareTheOneExitEntity) {
  // A two-cell exit whose entity sits in its first cell: the second cell opens too.
  CollisionWorld world(4, 4);
  world.SetTile(1, 1, 9);
  world.SetTile(1, 2, 9);
  GameEntity& exit = world.AddExit(1, 1, false);
  // At centre y 32 the small ball covers y 26 to 37, rows 2 and 3, so it touches the second exit
  // cell and not the one holding the entity.
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 32));
  exit.ReplaceExitPoint(true);
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 32));
  EXPECT_TRUE(world.ball().gameOver()->passed);
}

TEST(BonusContact, EveryContactRestartsTheCountAndKindsRunSideBySide) {
  CollisionWorld world(5, 4);
  world.SetTile(1, 1, 38);
  world.SetTile(3, 1, 47);
  // The 12 steps left must be replaced, giving 400 and not 412.
  world.ball().ReplaceSpeedBonusTime(12);
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 18));
  EXPECT_EQ(world.ball().speedBonusTime()->remain, 400);
  // A value other than 400 makes it visible if the gravity block's contact also restarted the
  // speed count. The probe at x 42 covers 36 to 47, so it touches column 3 alone.
  world.ball().ReplaceSpeedBonusTime(7);
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 42, 18));
  EXPECT_EQ(world.ball().gravityBonusTime()->remain, 400);
  EXPECT_EQ(world.ball().speedBonusTime()->remain, 7);
  EXPECT_FALSE(world.ball().hasJumpBonusTime());
}

// The contact leaves a request naming the target form, and the block stops the ball whether or not
// a request is made. Each case has its own world, so no request carries over from the one before.
TEST(FormContact, DeflatorShrinksOnlyALargeBallAndInflatorGrowsOnlyASmallOne) {
  CollisionWorld large(4, 4, L);
  large.SetTile(1, 1, 39);
  EXPECT_FALSE(GameUtilities::BallCollision(large.ball(), large.game(), 18, 18));
  EXPECT_EQ(large.ball().ballChangeForm()->targetForm, S);

  CollisionWorld small(4, 4, S);
  small.SetTile(1, 1, 39);
  EXPECT_FALSE(GameUtilities::BallCollision(small.ball(), small.game(), 18, 18));
  EXPECT_FALSE(small.ball().hasBallChangeForm());

  CollisionWorld grow(4, 4, S);
  grow.SetTile(1, 1, 43);
  EXPECT_FALSE(GameUtilities::BallCollision(grow.ball(), grow.game(), 18, 18));
  EXPECT_EQ(grow.ball().ballChangeForm()->targetForm, L);

  CollisionWorld big(4, 4, L);
  big.SetTile(1, 1, 43);
  EXPECT_FALSE(GameUtilities::BallCollision(big.ball(), big.game(), 18, 18));
  EXPECT_FALSE(big.ball().hasBallChangeForm());
}

// The arguments are a cell's column and row, and the result is the entity itself, or null if no
// rectangle holds the cell. Spike a covers columns 1 to 2 and rows 1 to 3, so column 3 and row 4
// are already outside.
TEST(FindSpikeIndex, FirstSpikeWhoseRectangleHoldsTheCellBoundsExclusive) {
  CollisionWorld world(10, 10);
  GameEntity& a = world.AddSpike(1, 1, 3, 4, 0, 0);
  GameEntity& b = world.AddSpike(5, 5, 8, 7, 0, 0);
  EXPECT_EQ(GameUtilities::FindSpikeIndex(world.game(), 1, 1), &a);
  EXPECT_EQ(GameUtilities::FindSpikeIndex(world.game(), 2, 3), &a);
  EXPECT_EQ(GameUtilities::FindSpikeIndex(world.game(), 3, 1), nullptr);
  EXPECT_EQ(GameUtilities::FindSpikeIndex(world.game(), 1, 4), nullptr);
  EXPECT_EQ(GameUtilities::FindSpikeIndex(world.game(), 0, 1), nullptr);
  EXPECT_EQ(GameUtilities::FindSpikeIndex(world.game(), 7, 6), &b);
  EXPECT_EQ(GameUtilities::FindSpikeIndex(world.game(), 8, 6), nullptr);
  // Overlapping rectangles (a level must not have them): the group's first member wins.
  GameEntity& c = world.AddSpike(0, 0, 10, 10, 0, 0);
  // Cell 1, 1 lies in both a and c, and a was added first; cell 9, 9 lies in c alone.
  EXPECT_EQ(GameUtilities::FindSpikeIndex(world.game(), 1, 1), &a);
  EXPECT_EQ(GameUtilities::FindSpikeIndex(world.game(), 9, 9), &c);
}

// The tile code alone does not hurt: with no spike found for the cell, the lookup's null result
// must count as free space.
TEST(FindSpikeIndex, ProbeOutsideEverySpikeRectangleIsFree) {
  CollisionWorld world(4, 4);
  world.SetTile(1, 1, 10);  // marked as a patrol cell, but no spike patrols it
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 18, 18));
  EXPECT_FALSE(world.ball().hasDeath());
}

TEST(SpikeContact, MovingSpikeSquareFollowsItsOffsets) {
  CollisionWorld world(8, 4);
  // Marks the same cells as the patrol rectangle below, columns 1 to 6 and rows 1 to 2, since its
  // right and bottom bounds are exclusive.
  for (int c = 1; c < 7; ++c) {
    world.SetTile(c, 1, 10);
    world.SetTile(c, 2, 10);
  }
  MoveSpikeData* data = world.AddSpike(1, 1, 7, 3, 0, 0).moveSpike()->data;
  // Square x 12..36 at offset 0; a small ball with its square at x 37..48 misses it.
  EXPECT_TRUE(GameUtilities::BallCollision(world.ball(), world.game(), 43, 24));
  // Written straight into the record with no component replaced, so the collision check has to
  // read the offset afresh on every probe.
  data->mMOOffsetX = 1;  // x 13..37 now reaches the ball
  EXPECT_FALSE(GameUtilities::BallCollision(world.ball(), world.game(), 43, 24));
  EXPECT_TRUE(world.ball().death()->dirtyFlag);
}

}  // namespace
}  // namespace kolo
