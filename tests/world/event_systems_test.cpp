/*
 * Runs event systems by hand and checks which listeners they call, in what order and with what
 * values. A test builds its system first, registers listeners on entities, then changes
 * components; the calls come when Execute runs, so several changes can pile up before it. The
 * spies append short lines to the Log that the fixture owns, and the tests compare that log as a
 * whole, so a missing, extra or misplaced call fails them. Some listeners change listener lists or
 * entities while being told, to pin down what a running pass may see.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/contexts.hpp"
#include "world/entity_event_system.hpp"

namespace kolo {
namespace {

struct Log {
  std::vector<std::string> lines;
};

struct ScoreSpy : IScoreListener {
  Log& log;
  std::string name;
  GameEntity* removeFrom = nullptr;  // removes itself when called
  ScoreSpy(Log& l, std::string n) : log(l), name(std::move(n)) {}
  void OnScore(GameEntity& e, int value) override {
    log.lines.push_back(name + ":" + std::to_string(value));
    // Runs after the line is written, so the call in which the spy leaves still shows in the log.
    if (removeFrom != nullptr) e.RemoveScoreListener(this, false);
  }
};

// One object takes both kinds of notice, so their relative order shows in a single log.
struct BonusSpy : ISpeedBonusTimeListener, ISpeedBonusTimeRemovedListener {
  Log& log;
  explicit BonusSpy(Log& l) : log(l) {}
  void OnSpeedBonusTime(GameEntity&, int remain) override {
    log.lines.push_back("time:" + std::to_string(remain));
  }
  void OnSpeedBonusTimeRemoved(GameEntity&) override { log.lines.push_back("removed"); }
};

struct RingSpy : IAnyRingCollectedListener {
  Log& log;
  std::string name;
  RingSpy(Log& l, std::string n) : log(l), name(std::move(n)) {}
  void OnAnyRingCollected(GameEntity& e, int value) override {
    // The index is that of the entity passed in, which tells the changed entity apart from the one
    // holding the listener.
    log.lines.push_back(name + ":" + std::to_string(e.creationIndex()) + "=" +
                        std::to_string(value));
  }
};

/// Replaces another display by a fresh one while it is being told, as a screen that swaps
/// its widgets would.
struct DisplaySwapper : IAnyRingCollectedListener {
  GameContext& game;
  GameEntity* victim;
  IAnyRingCollectedListener* freshListener;
  GameEntity* fresh = nullptr;
  DisplaySwapper(GameContext& g, GameEntity* v, IAnyRingCollectedListener* f)
      : game(g), victim(v), freshListener(f) {}
  void OnAnyRingCollected(GameEntity&, int) override {
    // Swaps once only: a later pass calls this again, and the victim is already destroyed by then.
    if (fresh != nullptr) return;
    victim->Destroy();
    fresh = game.CreateEntity();
    fresh->AddAnyRingCollectedListener(freshListener);
  }
};

/// Hands its place to a newcomer while it is told: removes itself, adds `recruit`.
struct ScoreRecruiter : IScoreListener {
  Log& log;
  IScoreListener* recruit;
  ScoreRecruiter(Log& l, IScoreListener* r) : log(l), recruit(r) {}
  void OnScore(GameEntity& e, int value) override {
    log.lines.push_back("recruiter:" + std::to_string(value));
    // For a lone listener the list goes from one entry to none and back to one, so its length
    // after the call does not betray the change.
    e.RemoveScoreListener(this, false);
    e.AddScoreListener(recruit);
  }
};

class EventSystems : public ::testing::Test {
 protected:
  Contexts contexts;
  // Must stay below contexts: members are initialised in declaration order.
  GameContext& game = contexts.game();
  Log log;
};

// Three replaces before the first pass give a single s:3. The equal replace counts as a change and
// gives the second s:3; the last pass has nothing pending and adds no line.
TEST_F(EventSystems, OneCallPerPassWithTheLastValueAndAgainForAnEqualReplace) {
  ScoreEventSystem system(contexts);
  GameEntity* ball = game.CreateEntity();
  ScoreSpy spy(log, "s");
  ball->AddScoreListener(&spy);
  ball->ReplaceScore(1);
  ball->ReplaceScore(2);
  ball->ReplaceScore(3);
  system.Execute();
  ball->ReplaceScore(3);
  system.Execute();
  system.Execute();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"s:3", "s:3"}));
}

// The first listener takes itself off in the middle of the pass for 5. Both entries of staying
// must still be called: a loop by index over the live list would skip the entry that moves into
// the freed place.
TEST_F(EventSystems, ListenerRegisteredTwiceIsCalledTwiceAndSelfRemovalSparesTheOthers) {
  ScoreEventSystem system(contexts);
  GameEntity* ball = game.CreateEntity();
  ScoreSpy leaving(log, "leaving");
  ScoreSpy staying(log, "staying");
  leaving.removeFrom = ball;
  ball->AddScoreListener(&leaving);
  ball->AddScoreListener(&staying);
  ball->AddScoreListener(&staying);
  ball->ReplaceScore(5);
  system.Execute();
  ball->ReplaceScore(6);
  system.Execute();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"leaving:5", "staying:5", "staying:5", "staying:6",
                                                 "staying:6"}));
}

// The newcomer joins during the pass for 5 but is not told of it, though it takes the recruiter's
// place. It hears 6, which the recruiter no longer does.
TEST_F(EventSystems, ALoneListenerReplacedWhileToldLeavesTheNewcomerForTheNextPass) {
  ScoreEventSystem system(contexts);
  GameEntity* ball = game.CreateEntity();
  ScoreSpy newcomer(log, "newcomer");
  ScoreRecruiter recruiter(log, &newcomer);
  ball->AddScoreListener(&recruiter);
  ball->ReplaceScore(5);
  system.Execute();
  ball->ReplaceScore(6);
  system.Execute();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"recruiter:5", "newcomer:6"}));
}

TEST_F(EventSystems, CountdownThenRemovalAndAddRemoveWithinOneStep) {
  SpeedBonusTimeEventSystem added(contexts);
  SpeedBonusTimeRemovedEventSystem removed(contexts);
  GameEntity* ball = game.CreateEntity();
  BonusSpy spy(log);
  ball->AddSpeedBonusTimeListener(&spy);
  ball->AddSpeedBonusTimeRemovedListener(&spy);
  auto pass = [&] {
    added.Execute();
    removed.Execute();
  };
  ball->ReplaceSpeedBonusTime(2);
  pass();
  ball->ReplaceSpeedBonusTime(1);
  pass();
  ball->RemoveSpeedBonusTime();
  pass();
  // Set and removed before the pass: no time:9 appears because the component is gone when the
  // system runs, yet the removal is still reported.
  ball->ReplaceSpeedBonusTime(9);
  ball->RemoveSpeedBonusTime();
  pass();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"time:2", "time:1", "removed", "removed"}));
}

// The ball holds no listener itself. It is the first entity of a fresh context, so both lines
// carry index 0 and not that of the display.
TEST_F(EventSystems, AnyRingCollectedCallsEveryListenerHolderWithTheChangedEntity) {
  AnyRingCollectedEventSystem system(contexts);
  GameEntity* ball = game.CreateEntity();
  GameEntity* display1 = game.CreateEntity();
  GameEntity* display2 = game.CreateEntity();
  RingSpy a(log, "a"), b(log, "b");
  display1->AddAnyRingCollectedListener(&a);
  display2->AddAnyRingCollectedListener(&b);
  ball->ReplaceRingCollected(2);
  system.Execute();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a:0=2", "b:0=2"}));
}

TEST_F(EventSystems, AnyRingCollectedTellsOnlyTheHoldersOfItsSnapshot) {
  AnyRingCollectedEventSystem system(contexts);
  GameEntity* ball = game.CreateEntity();
  GameEntity* display1 = game.CreateEntity();
  GameEntity* display2 = game.CreateEntity();
  RingSpy old(log, "old"), late(log, "late");
  DisplaySwapper swapper(game, display2, &late);
  display1->AddAnyRingCollectedListener(&swapper);
  display2->AddAnyRingCollectedListener(&old);
  ball->ReplaceRingCollected(1);
  system.Execute();
  // The swapper writes no line of its own; that it ran shows in the second pass, where its fresh
  // display reports late:0=2.
  EXPECT_TRUE(log.lines.empty()) << "the destroyed holder is skipped, the new one waits";
  ball->ReplaceRingCollected(2);
  system.Execute();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"late:0=2"}));
}

TEST_F(EventSystems, DestroyedEntityGetsNoCall) {
  ScoreEventSystem system(contexts);
  GameEntity* ball = game.CreateEntity();
  ScoreSpy spy(log, "s");
  ball->AddScoreListener(&spy);
  ball->ReplaceScore(1);
  // The score change is still pending here, so the system has to drop it when it finds the entity
  // destroyed.
  ball->Destroy();
  system.Execute();
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(EventSystems, DeactivatedSystemCollectsNothing) {
  ScoreEventSystem system(contexts);
  GameEntity* ball = game.CreateEntity();
  ScoreSpy spy(log, "s");
  ball->AddScoreListener(&spy);
  ball->ReplaceScore(1);
  // The change to 1 is already pending: the empty log shows that deactivating discards it, besides
  // ignoring the later change to 2.
  system.Deactivate();
  ball->ReplaceScore(2);
  system.Execute();
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace kolo
