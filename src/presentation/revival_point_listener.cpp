#include "presentation/revival_point_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/sprite_renderer.hpp"
#include "presentation/entity_listener_link.hpp"
#include "presentation/global_audio_source.hpp"

namespace kolo {

void RevivalPointListener::OnLink() {
  LinkEntityListener(
      ViewEntity(), &GameEntity::revivalPoint, &GameEntity::AddRevivalPointListener, this,
      [this](GameEntity& e, const RevivalPointComponent& c) { OnRevivalPoint(e, c.collected); });
}

void RevivalPointListener::OnUnlink() {
  UnlinkEntityListener(ViewEntity(), &GameEntity::RemoveRevivalPointListener, this);
}

void RevivalPointListener::OnRevivalPoint(GameEntity& entity, bool collected) {
  if (_renderer != nullptr) _renderer->sprite(collected ? _collectedSprite : _normalSprite);
  if (collected && !entity.isMute()) PlayOneShotThroughGlobalSource(_collectSound, 1.0f);
}

void RevivalPointListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_renderer);
}

}  // namespace kolo
