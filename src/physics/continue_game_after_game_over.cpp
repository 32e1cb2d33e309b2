/*
 * Prepares the ball of a lost game for another try and leaves the revival to AfterDeathSystem.
 */
#include "physics/continue_game_after_game_over.hpp"

#include "world/game_constants.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

bool ContinueGameAfterGameOver(GameContext& context) {
  GameEntity* ball = context.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
  if (ball == nullptr) return false;
  if (ball->hasGameOver()) ball->RemoveGameOver();
  // Without a life, AfterDeathSystem would end the game again.
  ball->ReplaceLife(GameConstants::StartLifePoint);
  ball->ReplaceCountdownAfterDeath(0);
  return true;
}

}  // namespace kolo
