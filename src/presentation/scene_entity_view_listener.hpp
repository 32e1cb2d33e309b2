#pragma once

#include "engine/component.hpp"
#include "presentation/entity_view.hpp"

namespace kolo {

/// Base of every listener on a view template and of the display listeners: remembers
/// the view it was linked to and lets the derived listener show the entity's state.
class SceneEntityViewListener : public engine::Component, public IEntityViewListener {
 public:
  /// View = `view`, then OnLink().
  void Link(IEntityView& view) override;
  /// OnUnlink(); an exception thrown inside it is swallowed, so the view is destroyed
  /// regardless. The view stays remembered.
  void Unlink() override;

 protected:
  SceneEntityViewListener() = default;
  /// A copy (of a template) starts unlinked.
  SceneEntityViewListener(const SceneEntityViewListener& other) : engine::Component(other) {}

  /// The view last linked, or nullptr.
  IEntityView* View() const { return _view; }
  /// The view's entity, or nullptr when unlinked.
  GameEntity* ViewEntity() const;

  /// Shows the entity's current state and registers the listener on it. Does nothing in
  /// the base.
  virtual void OnLink() {}
  /// Does nothing in the base.
  virtual void OnUnlink() {}

 private:
  IEntityView* _view = nullptr;
};

}  // namespace kolo
