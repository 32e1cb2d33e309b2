#pragma once

#include <optional>

#include "engine/audio.hpp"
#include "engine/sprite.hpp"
#include "presentation/sprite_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo {

/// Shows the popped ball and plays the pop once, at volume 1, when the ball dies.
class BallDeathListener final : public engine::Cloneable<BallDeathListener, SpriteViewListener>,
                                public IDeathListener {
 public:
  BallDeathListener() = default;
  BallDeathListener(const BallDeathListener& other) = default;

  void deathSprite(std::optional<engine::Sprite> value) { _deathSprite = value; }
  void popSound(const engine::AudioClip* value) { _popSound = value; }

  void OnDeath(GameEntity& entity, bool dirtyFlag) override;

 protected:
  void OnLink() override;
  /// Takes itself off the entity (nothing is left after the entity's destruction; when
  /// the view goes first, nothing may be left pointing at it).
  void OnUnlink() override;

 private:
  std::optional<engine::Sprite> _deathSprite;
  const engine::AudioClip* _popSound = nullptr;
};

}  // namespace kolo
