/*
 * Switches the ball's view to its popped look, with the pop sound, for a death component found at
 * linking or set later.
 */
#include "presentation/ball_death_listener.hpp"

#include "engine/sprite_renderer.hpp"
#include "presentation/entity_listener_link.hpp"
#include "presentation/global_audio_source.hpp"

namespace kolo {

void BallDeathListener::OnLink() {
  LinkEntityListener(ViewEntity(), &GameEntity::death, &GameEntity::AddDeathListener, this,
                     [this](GameEntity& e, const DeathComponent& c) { OnDeath(e, c.dirtyFlag); });
}

void BallDeathListener::OnUnlink() {
  UnlinkEntityListener(ViewEntity(), &GameEntity::RemoveDeathListener, this);
}

// Both arguments are ignored: linking to an already dead ball also shows the sprite and plays the
// sound.
void BallDeathListener::OnDeath(GameEntity&, bool) {
  if (engine::SpriteRenderer* renderer = spriteRenderer()) renderer->sprite(_deathSprite);
  PlayOneShotThroughGlobalSource(_popSound, 1.0f);
}

}  // namespace kolo
