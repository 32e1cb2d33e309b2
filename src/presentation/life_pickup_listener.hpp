#pragma once

#include "engine/audio.hpp"
#include "presentation/sprite_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo {

/// Shows a life pickup while not collected; one collected in play (not marked mute)
/// plays its collect sound once at volume 1.
class LifePickupListener final : public engine::Cloneable<LifePickupListener, SpriteViewListener>,
                                 public ILifePickupListener {
 public:
  LifePickupListener() = default;
  LifePickupListener(const LifePickupListener& other) = default;

  void collectSound(const engine::AudioClip* value) { _collectSound = value; }

  void OnLifePickup(GameEntity& entity, bool collected) override;

 protected:
  void OnLink() override;
  /// Takes itself off the entity (nothing is left after the entity's destruction; when
  /// the view goes first, nothing may be left pointing at it).
  void OnUnlink() override;

 private:
  const engine::AudioClip* _collectSound = nullptr;
};

}  // namespace kolo
