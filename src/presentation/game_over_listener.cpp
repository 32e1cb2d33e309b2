#include "presentation/game_over_listener.hpp"

#include "engine/scene.hpp"
#include "presentation/i_game_controller.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void GameOverListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  if (const GameOverComponent* gameOver = entity->gameOver()) OnGameOver(*entity, gameOver->passed);
  entity->AddGameOverListener(this);
}

void GameOverListener::OnUnlink() {
  if (GameEntity* entity = ViewEntity()) entity->RemoveGameOverListener(this, true);
}

void GameOverListener::OnGameOver(GameEntity&, bool passed) {
  auto* controller = scene().FindComponent<IGameController>(true);
  if (controller == nullptr) return;
  GameEntity* entity = ViewEntity();
  const int score = entity != nullptr && entity->hasScore() ? entity->score()->value : 0;
  if (passed) {
    controller->GamePassed(score);
  } else {
    controller->GameOver(score);
  }
}

}  // namespace kolo
