/*
 * Plays a list of held moves in a newly started GameSession and reports how the game stood at the
 * end. Both public functions go through Replay and differ only in whether a saved state is laid
 * over the new game before the first step. Each step latches the move's input and then advances
 * the session, and the ball is looked at after every step.
 */
#include "solve/script_replay.hpp"

#include "session/game_session.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo::level {

namespace {

ReplayOutcome Replay(const LevelData& level, const GameState* state,
                     const std::vector<HeldMove>& moves) {
  LevelData record = level;
  InputLatch latch;
  GameSession session(latch);
  session.StartGame(&record, nullptr);
  GameContext& game = session.contexts()->game();
  GameEntity* ball = game.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
  ReplayOutcome outcome;
  if (ball == nullptr) return outcome;
  // The capture lists the entities of a game already set up, so this has to come after StartGame.
  if (state != nullptr) StateCapture(game, record).Restore(*state);
  const int startLives = ball->hasLife() ? ball->life()->value : 0;
  for (const HeldMove& move : moves) {
    for (int k = 0; k < move.steps; ++k) {
      move.Latch(latch);
      session.Step();
      ++outcome.steps;
      // Once set, this stays set, even if the ball gains a life later.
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

}  // namespace

ReplayOutcome ReplayMoves(const LevelData& level, const std::vector<HeldMove>& moves) {
  return Replay(level, nullptr, moves);
}

ReplayOutcome ReplayMovesFrom(const LevelData& level, const GameState& state,
                              const std::vector<HeldMove>& moves) {
  return Replay(level, &state, moves);
}

}  // namespace kolo::level
