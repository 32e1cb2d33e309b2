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
  explicit DeathCounter(Contexts& contexts)
      : CustomReactiveSystem(contexts.game(), contexts.game().GetGroup(GameMatcher::Death())) {}
  using CustomReactiveSystem::Execute;
  std::vector<int> processed;

 protected:
  void Execute(std::span<GameEntity* const> entities) override {
    for (GameEntity* e : entities) {
      processed.push_back(e->creationIndex());
      e->ReplaceDeath(false);  // its own change must not trigger it again
    }
  }
};

class Views final : public CustomReactiveSystem<GameEntity, TriggerViewSystemComponent> {
 public:
  explicit Views(Contexts& contexts)
      : CustomReactiveSystem(contexts.game(), contexts.game().GetGroup(GameMatcher::AllOf(
                                                  {&GameMatcher::View(), &GameMatcher::Asset()}))) {
  }
  using CustomReactiveSystem::Execute;

 protected:
  void Execute(std::span<GameEntity* const>) override {}
};

class TriggerDriven : public ::testing::Test {
 protected:
  Contexts contexts;
  GameContext& game = contexts.game();
};

TEST_F(TriggerDriven, TriggeredSeveralTimesBeforeItsTurnIsProcessedOnce) {
  DeathCounter system(contexts);
  GameEntity* ball = game.CreateEntity();
  ball->ReplaceDeath(true);
  ball->ReplaceDeath(true);
  EXPECT_TRUE(ball->isTriggerAddCountDownAfterDeathSystem());
  system.Execute();
  EXPECT_EQ(system.processed, (std::vector<int>{ball->creationIndex()}));
  EXPECT_FALSE(ball->isTriggerAddCountDownAfterDeathSystem());
  system.Execute();
  EXPECT_EQ(system.processed.size(), 1u);
}

TEST_F(TriggerDriven, ChangeAfterTheTurnWaitsForTheNextTurn) {
  DeathCounter system(contexts);
  GameEntity* ball = game.CreateEntity();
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
  system.Execute();
  e->RemoveAsset();
  EXPECT_FALSE(e->isTriggerViewSystem()) << "leaving the group adds no trigger";
}

TEST_F(TriggerDriven, DeactivatedSystemAddsNoTriggerButStillProcessesPendingOnes) {
  DeathCounter system(contexts);
  GameEntity* ball = game.CreateEntity();
  ball->ReplaceDeath(true);
  system.Deactivate();
  EXPECT_FALSE(system.IsActive());
  GameEntity* other = game.CreateEntity();
  other->ReplaceDeath(true);
  EXPECT_FALSE(other->isTriggerAddCountDownAfterDeathSystem());
  system.Execute();
  EXPECT_EQ(system.processed, (std::vector<int>{ball->creationIndex()}));
  system.Activate();
  other->ReplaceDeath(true);
  EXPECT_TRUE(other->isTriggerAddCountDownAfterDeathSystem());
}

TEST(TrimEnd, CutsOnlyAMatchingEnding) {
  using Base = CustomReactiveSystem<GameEntity, TriggerViewSystemComponent>;
  EXPECT_EQ(Base::TrimEnd("TriggerViewSystemComponent", "Component"), "TriggerViewSystem");
  EXPECT_EQ(Base::TrimEnd("TriggerViewSystem", "Component"), "TriggerViewSystem");
  EXPECT_EQ(Base::TrimEnd("ComponentXComponent", "Component"), "ComponentX");
  EXPECT_EQ(Base::TrimEnd("", "Component"), "");
}

}  // namespace
}  // namespace kolo
