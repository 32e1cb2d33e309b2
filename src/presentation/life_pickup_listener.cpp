/*
 * Keeps a life pickup's sprite and sound in step with its collected state, from link to unlink.
 */
#include "presentation/life_pickup_listener.hpp"

#include "engine/sprite_renderer.hpp"
#include "presentation/entity_listener_link.hpp"
#include "presentation/global_audio_source.hpp"

namespace kolo {

void LifePickupListener::OnLink() {
  LinkEntityListener(
      ViewEntity(), &GameEntity::lifePickup, &GameEntity::AddLifePickupListener, this,
      [this](GameEntity& e, const LifePickupComponent& c) { OnLifePickup(e, c.collected); });
}

void LifePickupListener::OnUnlink() {
  UnlinkEntityListener(ViewEntity(), &GameEntity::RemoveLifePickupListener, this);
}

void LifePickupListener::OnLifePickup(GameEntity& entity, bool collected) {
  // Visibility is set on each call, so a pickup that becomes uncollected again is shown again. A
  // missing renderer skips only this step, and the sound below can still play.
  if (engine::SpriteRenderer* renderer = spriteRenderer()) renderer->enabled(!collected);
  if (collected && !entity.isMute()) PlayOneShotThroughGlobalSource(_collectSound, 1.0f);
}

}  // namespace kolo
