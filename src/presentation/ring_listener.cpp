#include "presentation/ring_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/scene_object.hpp"
#include "presentation/global_audio_source.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void RingListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  if (const RingComponent* ring = entity->ring()) OnRing(*entity, ring->collected);
  entity->AddRingListener(this);
}

void RingListener::OnUnlink() {
  if (GameEntity* entity = ViewEntity()) entity->RemoveRingListener(this, true);
}

void RingListener::OnRing(GameEntity& entity, bool collected) {
  if (_on != nullptr) _on->SetActive(!collected);
  if (_off != nullptr) _off->SetActive(collected);
  if (collected && !entity.isMute()) PlayOneShotThroughGlobalSource(_collectSound, 1.0f);
}

void RingListener::RemapReferences(const engine::CloneMap& map) {
  _on = map.Map(_on);
  _off = map.Map(_off);
}

}  // namespace kolo
