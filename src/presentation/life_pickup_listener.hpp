#pragma once

#include "engine/audio.hpp"
#include "presentation/scene_entity_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo::engine {
class SpriteRenderer;
}

namespace kolo {

/// Shows a life pickup while not collected; one collected in play (not marked mute)
/// plays its collect sound once at volume 1.
class LifePickupListener final
    : public engine::Cloneable<LifePickupListener, SceneEntityViewListener>,
      public ILifePickupListener {
 public:
  LifePickupListener() = default;
  LifePickupListener(const LifePickupListener& other) = default;

  void renderer(engine::SpriteRenderer* value) { _renderer = value; }
  void collectSound(const engine::AudioClip* value) { _collectSound = value; }

  void OnLifePickup(GameEntity& entity, bool collected) override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnLink() override;
  /// Takes itself off the entity (nothing is left after the entity's destruction; when
  /// the view goes first, nothing may be left pointing at it).
  void OnUnlink() override;

 private:
  engine::SpriteRenderer* _renderer = nullptr;
  const engine::AudioClip* _collectSound = nullptr;
};

}  // namespace kolo
