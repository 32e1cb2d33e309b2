#include "presentation/ball_form_listener.hpp"

#include "engine/clone_map.hpp"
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
  if (_renderer == nullptr) return;
  _renderer->sprite(value == BallForm::LargeBall ? bigBallSprite : smallBallSprite);
}

void BallFormListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_renderer);
}

}  // namespace kolo
