#include "presentation/revival_point_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/sprite_renderer.hpp"
#include "presentation/global_audio_source.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void RevivalPointListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  if (const RevivalPointComponent* point = entity->revivalPoint())
    OnRevivalPoint(*entity, point->collected);
  entity->AddRevivalPointListener(this);
}

void RevivalPointListener::OnUnlink() {
  if (GameEntity* entity = ViewEntity()) entity->RemoveRevivalPointListener(this, true);
}

void RevivalPointListener::OnRevivalPoint(GameEntity& entity, bool collected) {
  if (_renderer != nullptr) _renderer->sprite(collected ? _collectedSprite : _normalSprite);
  if (collected && !entity.isMute()) PlayOneShotThroughGlobalSource(_collectSound, 1.0f);
}

void RevivalPointListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_renderer);
}

}  // namespace kolo
