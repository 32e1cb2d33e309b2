#include "presentation/life_pickup_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/sprite_renderer.hpp"
#include "presentation/global_audio_source.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void LifePickupListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  if (const LifePickupComponent* pickup = entity->lifePickup())
    OnLifePickup(*entity, pickup->collected);
  entity->AddLifePickupListener(this);
}

void LifePickupListener::OnUnlink() {
  if (GameEntity* entity = ViewEntity()) entity->RemoveLifePickupListener(this, true);
}

void LifePickupListener::OnLifePickup(GameEntity& entity, bool collected) {
  if (_renderer != nullptr) _renderer->enabled(!collected);
  if (collected && !entity.isMute()) PlayOneShotThroughGlobalSource(_collectSound, 1.0f);
}

void LifePickupListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_renderer);
}

}  // namespace kolo
