#pragma once

#include "presentation/scene_entity_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo::engine {
class SpriteRenderer;
}

namespace kolo {

/// Opens the exit's door once: the first isOpen true moves the door's object to local
/// y = 2 (24 level pixels) over one second, linearly; later calls and false do nothing.
/// The door is clipped to the map: it slides out of sight behind the tile below the exit,
/// and where the map ends below it (a short level, an exit on the bottom row) it goes
/// out of sight at the map's edge, never showing under the map.
class ExitPointListener final
    : public engine::Cloneable<ExitPointListener, SceneEntityViewListener>,
      public IExitPointListener {
 public:
  static constexpr float kDoorOpenLocalY = 2.0f;
  static constexpr float kDoorOpenSeconds = 1.0f;

  ExitPointListener() = default;
  /// A copy starts closed.
  ExitPointListener(const ExitPointListener& other) : Cloneable(other), _block(other._block) {}

  void block(engine::SpriteRenderer* value) { _block = value; }
  bool opened() const { return _opened; }

  void OnExitPoint(GameEntity& entity, bool isOpen) override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnLink() override;
  /// Takes itself off the entity (nothing is left after the entity's destruction; when
  /// the view goes first, nothing may be left pointing at it).
  void OnUnlink() override;

 private:
  void ClipDoorToMap();

  engine::SpriteRenderer* _block = nullptr;
  bool _opened = false;
};

}  // namespace kolo
