#pragma once

#include "engine/audio.hpp"
#include "presentation/scene_entity_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo::engine {
class SceneObject;
}

namespace kolo {

/// Shows a ring on (not collected) or off (collected); a ring collected in play (not
/// marked mute) plays its collect sound once at volume 1.
class RingListener final : public engine::Cloneable<RingListener, SceneEntityViewListener>,
                           public IRingListener {
 public:
  RingListener() = default;
  RingListener(const RingListener& other) = default;

  void on(engine::SceneObject* value) { _on = value; }
  void off(engine::SceneObject* value) { _off = value; }
  void collectSound(const engine::AudioClip* value) { _collectSound = value; }

  void OnRing(GameEntity& entity, bool collected) override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnLink() override;
  /// Takes itself off the entity (nothing is left after the entity's destruction; when
  /// the view goes first, nothing may be left pointing at it).
  void OnUnlink() override;

 private:
  engine::SceneObject* _on = nullptr;
  engine::SceneObject* _off = nullptr;
  const engine::AudioClip* _collectSound = nullptr;
};

}  // namespace kolo
