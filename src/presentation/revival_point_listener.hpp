#pragma once

#include <optional>

#include "engine/audio.hpp"
#include "engine/sprite.hpp"
#include "presentation/sprite_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo {

/// Shows a revival point normal or taken; one taken in play (not marked mute) plays its
/// collect sound once at volume 1.
class RevivalPointListener final
    : public engine::Cloneable<RevivalPointListener, SpriteViewListener>,
      public IRevivalPointListener {
 public:
  RevivalPointListener() = default;
  RevivalPointListener(const RevivalPointListener& other) = default;

  void normalSprite(std::optional<engine::Sprite> value) { _normalSprite = value; }
  void collectedSprite(std::optional<engine::Sprite> value) { _collectedSprite = value; }
  void collectSound(const engine::AudioClip* value) { _collectSound = value; }

  void OnRevivalPoint(GameEntity& entity, bool collected) override;

 protected:
  void OnLink() override;
  /// Takes itself off the entity (nothing is left after the entity's destruction; when
  /// the view goes first, nothing may be left pointing at it).
  void OnUnlink() override;

 private:
  std::optional<engine::Sprite> _normalSprite;
  std::optional<engine::Sprite> _collectedSprite;
  const engine::AudioClip* _collectSound = nullptr;
};

}  // namespace kolo
