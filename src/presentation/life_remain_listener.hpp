#pragma once

#include <vector>

#include "presentation/scene_entity_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo::engine {
class SceneObject;
}

namespace kolo {

/// The display's life icons: icon i shows exactly when i < lives.
class LifeRemainListener final
    : public engine::Cloneable<LifeRemainListener, SceneEntityViewListener>,
      public ILifeListener {
 public:
  LifeRemainListener() = default;
  LifeRemainListener(const LifeRemainListener& other) = default;

  /// One icon each; not owned.
  void items(std::vector<engine::SceneObject*> value) { _items = std::move(value); }
  const std::vector<engine::SceneObject*>& items() const { return _items; }

  void OnLife(GameEntity& entity, int value) override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnLink() override;

 private:
  std::vector<engine::SceneObject*> _items;
};

}  // namespace kolo
