/*
 * Exercises the game context through its typed accessors: the component table, entity components
 * and flags, unique components held by the context, listener lists, the grid id index and
 * matchers. Many tests attach handlers to a group, change a component and then count the notices
 * or compare component addresses, which shows whether a replace wrote in place or swapped the
 * object. When a handler or collector is attached therefore matters: changes made earlier are not
 * counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "world/contexts.hpp"
#include "world/ecs/collector.hpp"
#include "world/ecs/exceptions.hpp"

namespace kolo {
namespace {

// The order is that of the full type names, suffix included, which is why a longer name can come
// before its own prefix: "BallChangeFormComponent" sorts before "BallComponent" because 'h' comes
// before 'o'. Likewise RingCollected is 49 and Ring is 50. Sorting the bare names would swap such
// pairs and shift the indices.
TEST(GameComponentsLookup, IndicesFollowTheOrdinalOrderOfTypeNames) {
  const auto& names = GameComponentsLookup::componentNames;
  ASSERT_EQ(names.size(), 64u);
  ASSERT_EQ(GameComponentsLookup::componentTypes.size(), 64u);
  std::vector<std::string> typeNames;
  for (const auto& n : names)
    typeNames.push_back(n + "Component");
  EXPECT_TRUE(std::is_sorted(typeNames.begin(), typeNames.end()));
  EXPECT_EQ(GameComponentsLookup::BallChangeForm, 2);
  EXPECT_EQ(GameComponentsLookup::Ball, 3);
  EXPECT_EQ(GameComponentsLookup::GravityBonusTimeRemovedListener, 19);
  EXPECT_EQ(GameComponentsLookup::Gravity, 20);
  EXPECT_EQ(GameComponentsLookup::RingCollected, 49);
  EXPECT_EQ(GameComponentsLookup::Ring, 50);
  EXPECT_EQ(GameComponentsLookup::View, 63);
  EXPECT_EQ(names[GameComponentsLookup::TriggerViewSystem], "TriggerViewSystem");
  // componentTypes runs parallel to componentNames, so one index must lead to the same component
  // in both.
  EXPECT_EQ(GameComponentsLookup::componentTypes[GameComponentsLookup::Score],
            std::type_index(typeid(ScoreComponent)));
}

// GoogleTest builds a new fixture object for each test, so entities, groups and handlers don't
// carry over from one test to another.
class GameLayer : public ::testing::Test {
 protected:
  Contexts contexts;
  // Bound from contexts, so it must stay declared after it: members are initialised in declaration
  // order.
  GameContext& game = contexts.game();
};

TEST_F(GameLayer, ReplaceOfAnEqualValueStillNotifiesTheGroup) {
  GameEntity* ball = game.CreateEntity();
  ball->AddScore(10);
  int added = 0;
  // Attached after AddScore, so the count of 1 comes from the replace alone.
  game.GetGroup(GameMatcher::Score())
      .OnEntityAdded.Add([&](ecs::Group&, ecs::Entity&, int, ecs::IComponent*) { ++added; });
  ball->ReplaceScore(10);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(ball->score()->value, 10);
  // Add demands that the component be absent and Remove that it be present; Replace is the call
  // that works either way.
  EXPECT_THROW(ball->AddScore(1), ecs::EntityAlreadyHasComponentException);
  ball->RemoveScore();
  EXPECT_EQ(ball->score(), nullptr);
  EXPECT_THROW(ball->RemoveScore(), ecs::EntityDoesNotHaveComponentException);
}

TEST_F(GameLayer, EveryFieldIsAssignedFromARecycledObject) {
  GameEntity* ball = game.CreateEntity();
  ball->ReplaceMass(1.0f, 80, 4);
  // Every field differs from the first call's, so one that the replace forgot to assign would
  // still show 80 or 4.
  ball->ReplaceMass(2.5f, 38, 3);
  ball->ReplacePosition(1, 2);
  ball->ReplacePosition(-7, 9);
  EXPECT_FLOAT_EQ(ball->mass()->value, 2.5f);
  EXPECT_EQ(ball->mass()->maxGravityVelocity, 38);
  EXPECT_EQ(ball->mass()->gravityAccel, 3);
  EXPECT_EQ(ball->position()->x, -7);
  EXPECT_EQ(ball->position()->y, 9);
  ball->ReplaceRevivalData(3, 4, BallForm::LargeBall);
  EXPECT_EQ(ball->revivalData()->respawnBallForm, BallForm::LargeBall);
}

// A replace nobody is told of writes the present object; once a group with a handler
// watches the component, a replace hands the slot a pooled object and tells the group,
// with the old and the new object.
TEST_F(GameLayer, AReplaceNobodyHearsWritesInPlaceAndAWatchedOneNotifies) {
  GameEntity* ball = game.CreateEntity();
  ball->ReplaceVelocity(1, 2);
  // The address is kept to tell an in-place write, where it stays the same, from a swap.
  const VelocityComponent* before = ball->velocity();
  ball->ReplaceVelocity(3, 4);
  EXPECT_EQ(ball->velocity(), before);
  EXPECT_EQ(ball->velocity()->x, 3);

  std::vector<const ecs::IComponent*> removed;
  std::vector<const ecs::IComponent*> added;
  ecs::Group& moving = game.GetGroup(GameMatcher::Velocity());
  moving.OnEntityRemoved.Add(
      [&](ecs::Group&, ecs::Entity&, int, ecs::IComponent* c) { removed.push_back(c); });
  moving.OnEntityAdded.Add(
      [&](ecs::Group&, ecs::Entity&, int, ecs::IComponent* c) { added.push_back(c); });
  ball->ReplaceVelocity(5, 6);
  ASSERT_EQ(removed.size(), 1u);
  ASSERT_EQ(added.size(), 1u);
  // Both sides are compared by address alone; the old object is not read once the replace is over.
  EXPECT_EQ(removed[0], before);
  EXPECT_EQ(added[0], ball->velocity());
  EXPECT_NE(ball->velocity(), before);
  EXPECT_EQ(ball->velocity()->y, 6);
}

// Only collectors hear of the component: the present object is written and announced
// again, and the collector collects as before; a handler of another kind gets the old and
// the new object again.
TEST_F(GameLayer, AReplaceOnlyCollectorsHearWritesInPlaceAndStillCollects) {
  GameEntity* ball = game.CreateEntity();
  ball->ReplaceVelocity(1, 2);
  ecs::Group& moving = game.GetGroup(GameMatcher::Velocity());
  // The ball joined the group before the collector existed, so it is the replace below that gets
  // it collected.
  ecs::Collector collector(moving, ecs::GroupEvent::Added);
  const VelocityComponent* before = ball->velocity();
  ball->ReplaceVelocity(5, 6);
  EXPECT_EQ(ball->velocity(), before);
  EXPECT_EQ(ball->velocity()->y, 6);
  EXPECT_EQ(collector.collectedList(), std::vector<ecs::Entity*>{ball});

  std::vector<int> removedY;
  const int id =
      moving.OnEntityRemoved.Add([&](ecs::Group&, ecs::Entity&, int, ecs::IComponent* c) {
        // Copies the value during the call, while the old object still holds 6 from the earlier
        // in-place write.
        removedY.push_back(static_cast<VelocityComponent*>(c)->y);
      });
  ball->ReplaceVelocity(7, 8);
  EXPECT_EQ(removedY, std::vector<int>{6}) << "the old values, in the old object";
  EXPECT_NE(ball->velocity(), before);
  // Takes the handler off by the id that Add returned, leaving the collector as the sole listener.
  moving.OnEntityRemoved.Remove(id);
  // Read again because the watched replace swapped the object; the earlier address would make the
  // next check fail.
  before = ball->velocity();
  ball->ReplaceVelocity(9, 10);
  EXPECT_EQ(ball->velocity(), before) << "collectors alone again";
}

TEST_F(GameLayer, WritingAFlagWithItsStateChangesNothing) {
  GameEntity* ball = game.CreateEntity();
  // One counter serves both handlers: the first true adds one, the first false adds another, and
  // the repeated writes add none.
  int notices = 0;
  ecs::Group& grounded = game.GetGroup(GameMatcher::Grounded());
  grounded.OnEntityAdded.Add([&](ecs::Group&, ecs::Entity&, int, ecs::IComponent*) { ++notices; });
  grounded.OnEntityRemoved.Add(
      [&](ecs::Group&, ecs::Entity&, int, ecs::IComponent*) { ++notices; });
  ball->isGrounded(true);
  ball->isGrounded(true);
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(ball->isGrounded());
  ball->isGrounded(false);
  ball->isGrounded(false);
  EXPECT_EQ(notices, 2);
  ball->hasView(true);
  EXPECT_TRUE(ball->hasView());
  // A flag has no data of its own, so the slot points at the static viewComponent instead of an
  // object made for this entity.
  EXPECT_EQ(ball->TryGetComponent(GameComponentsLookup::View), &GameEntity::viewComponent);
}

TEST_F(GameLayer, UniqueFlagLivesOnAnEntityOfItsOwn) {
  const int before = game.count();
  game.isMoveUpInput(true);
  game.isMoveUpInput(true);
  // Setting the flag creates an entity to hold it; setting it again must not create a second one.
  EXPECT_EQ(game.count(), before + 1);
  GameEntity* holder = game.moveUpInputEntity();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->isMoveUpInput());
  game.isMoveUpInput(false);
  EXPECT_EQ(game.moveUpInputEntity(), nullptr);
  // Clearing the flag destroys its holder as well, so the count returns to where it started.
  EXPECT_FALSE(holder->isEnabled());
  EXPECT_EQ(game.count(), before);
}

TEST_F(GameLayer, UniqueValueSetReplaceRemove) {
  EXPECT_FALSE(game.hasMap());
  EXPECT_THROW(game.map(), ecs::EcsException);
  // A null map still counts as a value: the holder entity exists, and SetMap below is refused
  // because of it.
  game.ReplaceMap(nullptr);
  GameEntity* holder = game.mapEntity();
  ASSERT_NE(holder, nullptr);
  game.ReplaceMap(nullptr);
  EXPECT_EQ(game.mapEntity(), holder) << "the second replace stays on the same entity";
  // Caught by hand instead of with EXPECT_THROW so that the full message can be compared.
  try {
    game.SetMap(nullptr);
    FAIL() << "a second map must be refused";
  } catch (const ecs::EcsException& e) {
    EXPECT_STREQ(e.what(),
                 "Could not set Map!\nGame already has an entity with MapComponent!\n"
                 "You should check if the context already has a mapEntity before setting it "
                 "or use context.ReplaceMap().");
  }
  game.RemoveMap();
  EXPECT_FALSE(holder->isEnabled()) << "the whole entity goes";
  EXPECT_FALSE(game.hasMap());
  game.ReplaceLevel(4);
  EXPECT_EQ(game.level()->value, 4);
}

TEST_F(GameLayer, RemovingAnAbsentUniqueValueIsAReportedError) {
  EXPECT_THROW(game.RemoveMap(), ecs::EntityDoesNotHaveComponentException);
  EXPECT_THROW(game.RemoveLevel(), ecs::EntityDoesNotHaveComponentException);
  EXPECT_THROW(game.RemoveGravity(), ecs::EntityDoesNotHaveComponentException);
  // The same removal that threw above succeeds once a value is present.
  game.ReplaceGravity(2);
  game.RemoveGravity();
  EXPECT_FALSE(game.hasGravity());
}

struct CountingScoreListener : IScoreListener {
  int calls = 0;
  void OnScore(GameEntity&, int) override { ++calls; }
};

TEST_F(GameLayer, SingleListenerAddAndRemove) {
  GameEntity* ball = game.CreateEntity();
  CountingScoreListener a, b;
  ball->AddScoreListener(&a);
  // The list doesn't filter duplicates, so the same listener is held twice.
  ball->AddScoreListener(&a);
  ball->AddScoreListener(&b);
  EXPECT_EQ(ball->scoreListener()->value, (std::vector<IScoreListener*>{&a, &a, &b}));
  // Takes out one entry per call, so {a, a, b} becomes {a, b}. The flag asks for the component to
  // be dropped once its list is empty; here the list isn't, so it has no effect.
  ball->RemoveScoreListener(&a, true);
  EXPECT_EQ(ball->scoreListener()->value, (std::vector<IScoreListener*>{&a, &b}));
  ball->RemoveScoreListener(&a, false);
  ball->RemoveScoreListener(&b, false);
  ASSERT_TRUE(ball->hasScoreListener()) << "with false an empty list stays";
  EXPECT_TRUE(ball->scoreListener()->value.empty());
  ball->AddScoreListener(&a);
  // This removal empties the list with the flag set, so the component goes along with it.
  ball->RemoveScoreListener(&a, true);
  EXPECT_FALSE(ball->hasScoreListener());
  ball->RemoveScoreListener(&a, true);  // no list any more: nothing happens
  EXPECT_FALSE(ball->hasScoreListener());
}

TEST_F(GameLayer, GridIdIndexFindsPickupsAndRejectsASecondEntityPerCell) {
  GameEntity* ring = game.CreateEntity();
  ring->AddGridId(42);
  EXPECT_EQ(GetEntityWithGridId(game, 42), ring);
  EXPECT_EQ(GetEntityWithGridId(game, 43), nullptr);
  GameEntity* twin = game.CreateEntity();
  // The index maps a grid id to a single entity, so a second entity with 42 is refused when the
  // component is added, not at lookup.
  EXPECT_THROW(twin->AddGridId(42), ecs::EntityIndexException);
  // Reset must clear the index too, or the lookup would still return the old ring.
  contexts.Reset();
  EXPECT_EQ(GetEntityWithGridId(game, 42), nullptr);
}

TEST_F(GameLayer, MatchersAreCachedAndPrintWithNames) {
  EXPECT_EQ(&GameMatcher::Score(), &GameMatcher::Score());
  ecs::Matcher both = GameMatcher::AllOf({&GameMatcher::View(), &GameMatcher::Asset()});
  // The names come out in component index order, not in the order given: View was passed first,
  // yet Asset is printed first.
  EXPECT_EQ(both.ToString(), "AllOf(Asset, View)");
  // Two matchers built separately, one from matchers and one from indices, must lead to the same
  // group, so groups are found by what a matcher contains and not by its address.
  EXPECT_EQ(&game.GetGroup(both), &game.GetGroup(GameMatcher::AllOf(
                                      {GameComponentsLookup::View, GameComponentsLookup::Asset})));
  EXPECT_EQ(GameMatcher::FindByName("TriggerViewSystem"), &GameMatcher::TriggerViewSystem());
  EXPECT_EQ(GameMatcher::FindByName("NoSuchThing"), nullptr);
}

}  // namespace
}  // namespace kolo
