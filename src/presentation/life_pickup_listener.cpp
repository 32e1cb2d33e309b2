#include "presentation/life_pickup_listener.hpp"

#include "engine/clone_map.hpp"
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
  if (_renderer != nullptr) _renderer->enabled(!collected);
  if (collected && !entity.isMute()) PlayOneShotThroughGlobalSource(_collectSound, 1.0f);
}

void LifePickupListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_renderer);
}

}  // namespace kolo
