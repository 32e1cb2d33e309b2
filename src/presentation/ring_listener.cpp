/*
 * Switches two scene objects by a ring's collected state and plays a sound for a live pick-up.
 * OnLink hands the link helper a lambda that forwards to OnRing, so the state shown at linking and
 * later changes take one path.
 */
#include "presentation/ring_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/scene_object.hpp"
#include "presentation/entity_listener_link.hpp"
#include "presentation/global_audio_source.hpp"

namespace kolo {

void RingListener::OnLink() {
  LinkEntityListener(ViewEntity(), &GameEntity::ring, &GameEntity::AddRingListener, this,
                     [this](GameEntity& e, const RingComponent& c) { OnRing(e, c.collected); });
}

void RingListener::OnUnlink() {
  UnlinkEntityListener(ViewEntity(), &GameEntity::RemoveRingListener, this);
}

void RingListener::OnRing(GameEntity& entity, bool collected) {
  // Both objects are set on every call, so a ring that turns back to not collected is shown
  // correctly too.
  if (_on != nullptr) _on->SetActive(!collected);
  if (_off != nullptr) _off->SetActive(collected);
  if (collected && !entity.isMute()) PlayOneShotThroughGlobalSource(_collectSound, 1.0f);
}

void RingListener::RemapReferences(const engine::CloneMap& map) {
  _on = map.Map(_on);
  _off = map.Map(_off);
}

}  // namespace kolo
