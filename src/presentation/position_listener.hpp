#pragma once

#include "presentation/scene_entity_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo::engine {
class SceneObject;
}

namespace kolo {

/// Places its object at the entity's position: level pixel (x, y) at world (x / 12,
/// -y / 12). Shows the position at link when there is one; removes itself from the
/// entity's position listeners at unlink.
class PositionListener final : public engine::Cloneable<PositionListener, SceneEntityViewListener>,
                               public IPositionListener {
 public:
  PositionListener() = default;
  PositionListener(const PositionListener& other) : Cloneable(other) {}

  void Awake() override;
  void OnPosition(GameEntity& entity, int x, int y) override;

 protected:
  void OnLink() override;
  void OnUnlink() override;

 private:
  engine::SceneObject* _cacheTransform = nullptr;
};

}  // namespace kolo
