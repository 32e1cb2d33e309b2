/*
 * Tests systems that react to changes in a group of entities. A change marks the entity with the
 * system's trigger component, and the next call of Execute() hands the marked entities to the
 * system's own Execute and clears their marks. Three small systems stand in for real rules: one
 * changes what it observes, one does nothing, and one destroys and creates entities during its
 * turn. The tests set the order of changes and turns by hand, because the result depends on which
 * of them comes first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/contexts.hpp"
#include "world/custom_reactive_system.hpp"

namespace kolo {
namespace {

/// Counts the deaths it processes and, like a real rule, changes what it observes.
class DeathCounter final
    : public CustomReactiveSystem<GameEntity, TriggerAddCountDownAfterDeathSystemComponent> {
 public:
  // The observed group decides what triggers the system: here, entities that have a Death
  // component, whatever its value. The using line below brings back the Execute() without
  // arguments, which the override would otherwise hide.
  explicit DeathCounter(Contexts& contexts)
      : CustomReactiveSystem(contexts.game(), contexts.game().GetGroup(GameMatcher::Death())) {}
  using CustomReactiveSystem::Execute;
  std::vector<int> processed;

 protected:
  void Execute(std::span<GameEntity* const> entities) override {
    for (GameEntity* e : entities) {
      // Creation indexes are recorded instead of pointers, so the tests can compare which entities
      // were processed and in what order.
      processed.push_back(e->creationIndex());
      e->ReplaceDeath(false);  // its own change must not trigger it again
    }
  }
};

class Views final : public CustomReactiveSystem<GameEntity, TriggerViewSystemComponent> {
 public:
  // An entity enters this group only once it has both View and Asset, so the trigger comes with
  // the second of the two.
  explicit Views(Contexts& contexts)
      : CustomReactiveSystem(contexts.game(), contexts.game().GetGroup(GameMatcher::AllOf(
                                                  {&GameMatcher::View(), &GameMatcher::Asset()}))) {
  }
  using CustomReactiveSystem::Execute;

 protected:
  void Execute(std::span<GameEntity* const>) override {}
};

/// Replaces each dead entity it processes by a fresh one that dies at once, as a rule that
/// swaps an entity for another would; the fresh one enters the observed group mid-turn.
class DeathReplacer final
    : public CustomReactiveSystem<GameEntity, TriggerAddCountDownAfterDeathSystemComponent> {
 public:
  explicit DeathReplacer(Contexts& contexts)
      : CustomReactiveSystem(contexts.game(), contexts.game().GetGroup(GameMatcher::Death())) {}
  using CustomReactiveSystem::Execute;
  std::vector<GameEntity*> made;
  int turns = 0;

 protected:
  void Execute(std::span<GameEntity* const> entities) override {
    ++turns;
    // Only the first turn replaces anything. Without this stop, the replacement would itself be
    // replaced in the second turn, and so on with each further turn.
    if (turns > 1) return;
    for (GameEntity* e : entities) {
      // The old entity is destroyed before the new one is created, so the context may reuse its
      // place. The old pointer must not be used after this.
      e->Destroy();
      GameEntity* fresh = _context.CreateEntity();
      fresh->ReplaceDeath(true);
      made.push_back(fresh);
    }
  }
};

class TriggerDriven : public ::testing::Test {
 protected:
  // The contexts must be declared before the reference, because members are initialized in this
  // order and the reference is taken from them. Each test gets a new set.
  Contexts contexts;
  GameContext& game = contexts.game();
};

TEST_F(TriggerDriven, TriggeredSeveralTimesBeforeItsTurnIsProcessedOnce) {
  DeathCounter system(contexts);
  GameEntity* ball = game.CreateEntity();
  ball->ReplaceDeath(true);
  // The second change finds the entity already marked. The mark is a single component and not a
  // queue entry, so two changes still lead to one processing.
  ball->ReplaceDeath(true);
  EXPECT_TRUE(ball->isTriggerAddCountDownAfterDeathSystem());
  system.Execute();
  EXPECT_EQ(system.processed, (std::vector<int>{ball->creationIndex()}));
  EXPECT_FALSE(ball->isTriggerAddCountDownAfterDeathSystem());
  // The rule changed Death during its turn, yet this second turn must find nothing to do, so the
  // count stays at one.
  system.Execute();
  EXPECT_EQ(system.processed.size(), 1u);
}

TEST_F(TriggerDriven, ChangeAfterTheTurnWaitsForTheNextTurn) {
  DeathCounter system(contexts);
  GameEntity* ball = game.CreateEntity();
  // An early turn with nothing marked. The later change must wait for another call and not run the
  // system at once.
  system.Execute();
  ball->ReplaceDeath(true);
  EXPECT_TRUE(system.processed.empty());
  system.Execute();
  EXPECT_EQ(system.processed.size(), 1u);
}

TEST_F(TriggerDriven, ObservesAddedOnlyAndNotDestroyedEntities) {
  Views system(contexts);
  GameEntity* e = game.CreateEntity();
  e->hasView(true);
  e->ReplaceAsset("Ball");
  EXPECT_TRUE(e->isTriggerViewSystem());
  // This turn clears the mark set by entering the group. Otherwise the last check could not tell
  // an old mark from one added by removing the asset.
  system.Execute();
  e->RemoveAsset();
  EXPECT_FALSE(e->isTriggerViewSystem()) << "leaving the group adds no trigger";
}

TEST_F(TriggerDriven, DeactivatedSystemAddsNoTriggerButStillProcessesPendingOnes) {
  DeathCounter system(contexts);
  GameEntity* ball = game.CreateEntity();
  ball->ReplaceDeath(true);
  // The ball was marked before this call and the other entity changes after it. Deactivating stops
  // new marks only, so the turn below still processes the ball, and just the ball.
  system.Deactivate();
  EXPECT_FALSE(system.IsActive());
  GameEntity* other = game.CreateEntity();
  other->ReplaceDeath(true);
  EXPECT_FALSE(other->isTriggerAddCountDownAfterDeathSystem());
  system.Execute();
  EXPECT_EQ(system.processed, (std::vector<int>{ball->creationIndex()}));
  system.Activate();
  // Death is replaced again because the earlier change left no mark; this new one shows that the
  // system observes the group once more.
  other->ReplaceDeath(true);
  EXPECT_TRUE(other->isTriggerAddCountDownAfterDeathSystem());
}

TEST_F(TriggerDriven, EntityMadeDuringTheTurnKeepsItsTriggerEvenInADestroyedOnesPlace) {
  DeathReplacer system(contexts);
  GameEntity* ball = game.CreateEntity();
  ball->ReplaceDeath(true);
  system.Execute();
  // Exactly one replacement means the new entity was not processed in the turn that made it,
  // although it was already in the observed group.
  ASSERT_EQ(system.made.size(), 1u);
  GameEntity* fresh = system.made.front();
  EXPECT_TRUE(fresh->isEnabled());
  EXPECT_TRUE(fresh->isTriggerAddCountDownAfterDeathSystem())
      << "an entity outside the snapshot keeps its trigger until the next turn";
  system.Execute();
  EXPECT_EQ(system.turns, 2);
  // The rule returns early in its second turn and touches no entity, so the mark is cleared by the
  // base class and not by the rule.
  EXPECT_FALSE(fresh->isTriggerAddCountDownAfterDeathSystem());
}

TEST(TrimEnd, CutsOnlyAMatchingEnding) {
  using Base = CustomReactiveSystem<GameEntity, TriggerViewSystemComponent>;
  EXPECT_EQ(Base::TrimEnd("TriggerViewSystemComponent", "Component"), "TriggerViewSystem");
  EXPECT_EQ(Base::TrimEnd("TriggerViewSystem", "Component"), "TriggerViewSystem");
  // Only one ending is cut, and the same word at the start stays. The empty text below is shorter
  // than the ending and must come back unchanged.
  EXPECT_EQ(Base::TrimEnd("ComponentXComponent", "Component"), "ComponentX");
  EXPECT_EQ(Base::TrimEnd("", "Component"), "");
}

}  // namespace
}  // namespace kolo
