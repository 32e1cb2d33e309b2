/*
 * Shows a revival point with its normal or collected sprite and plays a sound on collection,
 * following the entity's revivalPoint component while linked.
 */
#include "presentation/revival_point_listener.hpp"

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
  if (engine::SpriteRenderer* renderer = spriteRenderer())
    renderer->sprite(collected ? _collectedSprite : _normalSprite);
  // The mute mark is read from the entity on each call and silences only the sound; the sprite has
  // already changed by then.
  if (collected && !entity.isMute()) PlayOneShotThroughGlobalSource(_collectSound, 1.0f);
}

}  // namespace kolo
