#pragma once

#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "presentation/entity_view.hpp"

namespace kolo {

/// The scene object of one entity. Linking remembers the entity and context, follows the
/// entity's destruction and links every IEntityViewListener on the object and all its
/// descendants (inactive ones included), depth first. When the entity is destroyed the
/// same listeners are unlinked and the object is destroyed (at the end of the frame).
///
/// If the object goes first (the scene closing), the view stops following the entity and
/// unlinks its listeners, so that nothing is left pointing at it.
class SceneEntityView : public engine::Cloneable<SceneEntityView>, public IEntityView {
 public:
  SceneEntityView() = default;
  /// A copy starts unlinked.
  SceneEntityView(const SceneEntityView& other) : Cloneable(other) {}
  ~SceneEntityView() override;

  GameContext* gameContext() const override { return _gameContext; }
  GameEntity* gameEntity() const override { return _gameEntity; }
  /// Expects: not linked yet (a second link is ignored).
  void LinkToEntity(GameContext& gameContext, GameEntity& gameEntity) override;

  void OnDestroy() override;

 private:
  void OnEntityDestroyed();
  void UnlinkListeners();
  void StopFollowing();

  GameContext* _gameContext = nullptr;
  GameEntity* _gameEntity = nullptr;
  // The entity's destroyed handler reaches the view through this cell, which the view
  // empties when it goes first.
  std::shared_ptr<SceneEntityView*> _self;
  int _destroyedHandler = -1;
};

}  // namespace kolo
