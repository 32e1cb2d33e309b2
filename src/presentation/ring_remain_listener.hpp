#pragma once

#include <vector>

#include "presentation/scene_entity_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo::ecs {
class Group;
}
namespace kolo::engine {
class SceneObject;
}

namespace kolo {

/// The display's ring icons: icon j shows exactly when j < the level's ring total minus
/// the rings collected (summed over the entities with RingCollectedComponent).
class RingRemainListener final
    : public engine::Cloneable<RingRemainListener, SceneEntityViewListener>,
      public IAnyRingCollectedListener {
 public:
  RingRemainListener() = default;
  /// A copy holds no group.
  RingRemainListener(const RingRemainListener& other) : Cloneable(other), items(other.items) {}

  /// One icon each; not owned.
  std::vector<engine::SceneObject*> items;

  void OnAnyRingCollected(GameEntity& entity, int value) override;
  void RemapReferences(const engine::CloneMap& map) override;
  /// Rings left as last shown.
  int remaining() const { return _remaining; }

 protected:
  void OnLink() override;

 private:
  void Refresh();

  ecs::Group* _ringCollectorGroup = nullptr;
  int _remaining = 0;
};

}  // namespace kolo
