/*
 * Keeps the ball's sprite in step with its form, from the state found at linking through each
 * later change until unlinking.
 */
#include "presentation/ball_form_listener.hpp"

#include "engine/sprite_renderer.hpp"
#include "presentation/entity_listener_link.hpp"

namespace kolo {

void BallFormListener::OnLink() {
  LinkEntityListener(ViewEntity(), &GameEntity::ball, &GameEntity::AddBallListener, this,
                     [this](GameEntity& e, const BallComponent& c) { OnBall(e, c.value); });
}

void BallFormListener::OnUnlink() {
  UnlinkEntityListener(ViewEntity(), &GameEntity::RemoveBallListener, this);
}

void BallFormListener::OnBall(GameEntity&, BallForm value) {
  engine::SpriteRenderer* renderer = spriteRenderer();
  // Without a renderer the change is dropped; the form is not stored here for later.
  if (renderer == nullptr) return;
  renderer->sprite(value == BallForm::LargeBall ? bigBallSprite : smallBallSprite);
}

}  // namespace kolo
