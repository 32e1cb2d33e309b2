// StateCapture: a restored game must go on exactly as the game it was saved from, also
// after the session has played a different future in between.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../support/level_fixture.hpp"
#include "level/level_file.hpp"
#include "session/game_session.hpp"
#include "solve/held_move.hpp"
#include "solve/state_capture.hpp"
#include "world/game_entity.hpp"
#include "world/game_log.hpp"
#include "world/game_matcher.hpp"

namespace kolo::test {
namespace {

using level::GameState;
using level::HeldMove;
using level::StateCapture;

LevelData SimFixture(const std::string& name) {
  return test::ReadLevelFixture(std::string(KOLO_SIM_DATA_DIR) + "/" + name);
}

/// Held keys for step k of a seeded walk: runs of 1..24 steps of one of six key sets.
class Walk {
 public:
  explicit Walk(uint32_t seed) : _seed(seed) {}
  HeldMove At(int step) {
    while (static_cast<int>(_steps.size()) <= step) {
      const uint32_t r = Next();
      HeldMove m;
      m.right = (r % 6) == 0 || (r % 6) == 2;
      m.left = (r % 6) == 1 || (r % 6) == 3;
      m.up = (r % 6) >= 2 && (r % 6) <= 4;
      for (uint32_t n = 1 + (r >> 8) % 24; n > 0; --n)
        _steps.push_back(m);
    }
    return _steps[static_cast<size_t>(step)];
  }

 private:
  uint32_t Next() { return _seed = _seed * 1664525u + 1013904223u; }
  uint32_t _seed;
  std::vector<HeldMove> _steps;
};

/// Everything a player or kolo-sim's trace can see of a game, without pointers, so games
/// of two sessions can be compared.
std::vector<int> Digest(GameContext& game) {
  std::vector<int> d;
  GameEntity* b = game.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
  const auto put = [&d](bool has, int value) {
    d.push_back(has ? 1 : 0);
    d.push_back(has ? value : 0);
  };
  put(b->hasPosition(), b->hasPosition() ? b->position()->x * 65536 + b->position()->y : 0);
  put(b->hasVelocity(), b->hasVelocity() ? b->velocity()->x * 65536 + b->velocity()->y : 0);
  put(b->hasBall(), b->hasBall() ? static_cast<int>(b->ball()->value) : 0);
  put(b->hasLife(), b->hasLife() ? b->life()->value : 0);
  put(b->hasScore(), b->hasScore() ? b->score()->value : 0);
  put(b->hasRingCollected(), b->hasRingCollected() ? b->ringCollected()->value : 0);
  put(b->hasDirection(), b->hasDirection() ? b->direction()->value : 0);
  put(b->hasJumpOffset(), b->hasJumpOffset() ? b->jumpOffset()->value : 0);
  put(b->hasSlideControl(), b->hasSlideControl() ? b->slideControl()->value : 0);
  put(b->hasGravityBonusTime(), b->hasGravityBonusTime() ? b->gravityBonusTime()->remain : 0);
  put(b->hasJumpBonusTime(), b->hasJumpBonusTime() ? b->jumpBonusTime()->remain : 0);
  put(b->hasSpeedBonusTime(), b->hasSpeedBonusTime() ? b->speedBonusTime()->remain : 0);
  put(b->hasCountdownAfterDeath(),
      b->hasCountdownAfterDeath() ? b->countdownAfterDeath()->value : 0);
  put(b->hasMass(),
      b->hasMass() ? b->mass()->maxGravityVelocity * 100 + b->mass()->gravityAccel : 0);
  put(b->hasBallChangeForm(),
      b->hasBallChangeForm() ? static_cast<int>(b->ballChangeForm()->targetForm) : 0);
  d.push_back(b->hasDeath() + 2 * b->hasGameOver() + 4 * b->isGrounded() +
              8 * b->isCollisionFlag() + 16 * b->isCollisionRubberFlag() +
              32 * b->isGravityBonus() + 64 * b->hasRevivalData());
  std::vector<GameEntity*> es;
  for (const ecs::Matcher* m : {&GameMatcher::Ring(), &GameMatcher::RevivalPoint(),
                                &GameMatcher::LifePickup(), &GameMatcher::ExitPoint()}) {
    game.GetGroup(*m).GetEntities(es);
    for (GameEntity* e : es)
      d.push_back((e->hasRing() && e->ring()->collected) +
                  2 * (e->hasRevivalPoint() && e->revivalPoint()->collected) +
                  4 * (e->hasLifePickup() && e->lifePickup()->collected) +
                  8 * (e->hasExitPoint() && e->exitPoint()->isOpen));
  }
  game.GetGroup(GameMatcher::MoveSpike()).GetEntities(es);
  for (GameEntity* e : es) {
    const MoveSpikeData& s = *e->moveSpike()->data;
    d.insert(d.end(), {s.mMOOffsetX, s.mMOOffsetY, s.mMODirectionX, s.mMODirectionY});
    d.push_back(e->hasPosition() ? e->position()->x * 65536 + e->position()->y : -1);
  }
  return d;
}

/// One game of the rules on its own copy of a level.
struct Game {
  explicit Game(const LevelData& record) : level(record), session(latch) {
    session.StartGame(&level, nullptr);
  }
  GameContext& context() { return session.contexts()->game(); }
  void Play(Walk& walk, int from, int to) {
    for (int k = from; k < to; ++k) {
      walk.At(k).Latch(latch);
      session.Step();
    }
  }
  LevelData level;
  InputLatch latch;
  GameSession session;
};

class StateCaptureTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    SetGameLog([](std::string_view) {});
  }
  void TearDown() override { SetGameLog(nullptr); }
};

// Saved at many points of a long walk (through deaths, revivals, bonuses, form changes
// where the level has them), played elsewhere for a while, restored: the next 60 steps
// match a fresh session that played the same inputs without any restore.
TEST_P(StateCaptureTest, RestoredGameGoesOnAsIfNeverLeft) {
  const LevelData record = SimFixture(GetParam());
  for (uint32_t seed : {1u, 7u, 42u}) {
    for (int savedAt = 5; savedAt < 700; savedAt += 97) {
      Walk walk(seed);
      Walk elsewhere(seed * 31u + 5u);
      Game searched(record);
      StateCapture capture(searched.context(), searched.level);
      searched.Play(walk, 0, savedAt);
      GameState state;
      capture.Save(state);
      searched.Play(elsewhere, 0, 150);  // a different future...
      capture.Restore(state);            // ...taken back
      Game straight(record);
      straight.Play(walk, 0, savedAt);
      ASSERT_EQ(Digest(searched.context()), Digest(straight.context()))
          << GetParam() << " seed " << seed << " restored at " << savedAt;
      for (int k = savedAt; k < savedAt + 60; ++k) {
        searched.Play(walk, k, k + 1);
        straight.Play(walk, k, k + 1);
        ASSERT_EQ(Digest(searched.context()), Digest(straight.context()))
            << GetParam() << " seed " << seed << " saved at " << savedAt << ", step " << k;
      }
      // And saving the restored game again gives the bytes it was restored from, played on.
      GameState again;
      capture.Save(again);
      capture.Restore(state);
      GameState back;
      capture.Save(back);
      EXPECT_EQ(back, state);
    }
  }
}

// Any state saved along a walk, restored over any other (alive over dead, large over
// small, a pending form change over none, and back), goes on as the walk went on from it.
TEST_P(StateCaptureTest, AnyStateRestoresOverAnyOther) {
  const LevelData record = SimFixture(GetParam());
  constexpr int kSteps = 400;
  for (uint32_t seed : {3u, 11u}) {
    Walk walk(seed);
    Game searched(record);
    StateCapture capture(searched.context(), searched.level);
    std::vector<GameState> states(kSteps);
    std::vector<std::vector<int>> digests(kSteps + 30);
    for (int k = 0; k < kSteps + 30; ++k) {
      if (k < kSteps) capture.Save(states[static_cast<size_t>(k)]);
      digests[static_cast<size_t>(k)] = Digest(searched.context());
      searched.Play(walk, k, k + 1);
    }
    uint32_t r = seed;
    for (int pair = 0; pair < 40; ++pair) {
      r = r * 1664525u + 1013904223u;
      const int over = static_cast<int>((r >> 4) % kSteps);
      const int to = static_cast<int>((r >> 16) % kSteps);
      capture.Restore(states[static_cast<size_t>(over)]);
      capture.Restore(states[static_cast<size_t>(to)]);
      for (int k = to; k < to + 30; ++k) {
        ASSERT_EQ(Digest(searched.context()), digests[static_cast<size_t>(k)])
            << GetParam() << " seed " << seed << ": " << to << " restored over " << over
            << ", step " << k;
        searched.Play(walk, k, k + 1);
      }
    }
  }
}

// A state saved in one game and restored in another game of the same level (a replay, a
// search lane) goes on there as in the game it came from, and playing it on leaves the
// first game as it stood: a saved state names the level record's moving spikes and map by
// their place in the record, not by the first game's addresses.
TEST_P(StateCaptureTest, AStateRestoredInAnotherGameGoesOnThereAlone) {
  const LevelData record = SimFixture(GetParam());
  for (uint32_t seed : {2u, 9u}) {
    for (int savedAt = 40; savedAt < 500; savedAt += 151) {
      Walk walk(seed);
      Game first(record);
      StateCapture firstCapture(first.context(), first.level);
      first.Play(walk, 0, savedAt);
      GameState state;
      firstCapture.Save(state);
      first.Play(walk, savedAt, savedAt + 17);  // the first game moves on a little
      const std::vector<int> firstThen = Digest(first.context());
      Game second(record);
      StateCapture secondCapture(second.context(), second.level);
      secondCapture.Restore(state);
      Game straight(record);
      straight.Play(walk, 0, savedAt);
      for (int k = savedAt; k < savedAt + 60; ++k) {
        ASSERT_EQ(Digest(second.context()), Digest(straight.context()))
            << GetParam() << " seed " << seed << " saved at " << savedAt << ", step " << k;
        second.Play(walk, k, k + 1);
        straight.Play(walk, k, k + 1);
      }
      EXPECT_EQ(Digest(first.context()), firstThen) << GetParam() << " seed " << seed;
      GameState secondState;
      secondCapture.Save(secondState);
      GameState straightState;
      StateCapture(straight.context(), straight.level).Save(straightState);
      EXPECT_EQ(secondState, straightState) << GetParam() << " seed " << seed;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, StateCaptureTest,
                         ::testing::Values("bench_arena.json", "spikes.json", "spike_patrol.json",
                                           "grow.json", "shrink.json", "pool_small.json",
                                           "pool_large.json", "jump_rubber.json"),
                         [](const auto& param) {
                           std::string name = param.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace kolo::test
