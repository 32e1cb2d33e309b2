#include "solve/script_replay.hpp"

#include "session/game_session.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo::level {

ReplayOutcome ReplayMoves(const LevelData& level, const std::vector<HeldMove>& moves) {
  LevelData record = level;
  InputLatch latch;
  GameSession session(latch);
  session.StartGame(&record, nullptr);
  GameContext& game = session.contexts()->game();
  GameEntity* ball = game.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
  ReplayOutcome outcome;
  if (ball == nullptr) return outcome;
  const int startLives = ball->hasLife() ? ball->life()->value : 0;
  for (const HeldMove& move : moves) {
    for (int k = 0; k < move.steps; ++k) {
      move.Latch(latch);
      session.Step();
      ++outcome.steps;
      if (ball->hasLife() && ball->life()->value < startLives) outcome.lost = true;
      if (ball->hasGameOver() && ball->gameOver()->passed) {
        outcome.passed = true;
        outcome.passedStep = outcome.steps;
        outcome.rings = ball->hasRingCollected() ? ball->ringCollected()->value : 0;
        return outcome;
      }
    }
  }
  outcome.rings = ball->hasRingCollected() ? ball->ringCollected()->value : 0;
  return outcome;
}

}  // namespace kolo::level
