/*
 * Carries the end of a level from the view's entity to the scene's game controller. Linking
 * attaches a handler to the entity's gameOver component, and unlinking takes it off again.
 */
#include "presentation/game_over_listener.hpp"

#include "engine/scene.hpp"
#include "presentation/entity_listener_link.hpp"
#include "presentation/i_game_controller.hpp"

namespace kolo {

void GameOverListener::OnLink() {
  LinkEntityListener(
      ViewEntity(), &GameEntity::gameOver, &GameEntity::AddGameOverListener, this,
      [this](GameEntity& e, const GameOverComponent& c) { OnGameOver(e, c.passed); });
}

void GameOverListener::OnUnlink() {
  UnlinkEntityListener(ViewEntity(), &GameEntity::RemoveGameOverListener, this);
}

void GameOverListener::OnGameOver(GameEntity&, bool passed) {
  auto* controller = scene().FindComponent<IGameController>(true);
  if (controller == nullptr) return;
  GameEntity* entity = ViewEntity();
  // The event brings only the passed flag, so the score is read here, at the moment the level
  // ends. The view's entity can be null, hence the check before its score is touched.
  const int score = entity != nullptr && entity->hasScore() ? entity->score()->value : 0;
  if (passed) {
    controller->GamePassed(score);
  } else {
    controller->GameOver(score);
  }
}

}  // namespace kolo
