#include "presentation/ball_form_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/sprite_renderer.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void BallFormListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  if (const BallComponent* ball = entity->ball()) OnBall(*entity, ball->value);
  entity->AddBallListener(this);
}

void BallFormListener::OnUnlink() {
  if (GameEntity* entity = ViewEntity()) entity->RemoveBallListener(this, true);
}

void BallFormListener::OnBall(GameEntity&, BallForm value) {
  if (_renderer == nullptr) return;
  _renderer->sprite(value == BallForm::LargeBall ? bigBallSprite : smallBallSprite);
}

void BallFormListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_renderer);
}

}  // namespace kolo
