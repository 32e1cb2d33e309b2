#include "presentation/scene_entity_view_listener.hpp"

namespace kolo {

void SceneEntityViewListener::Link(IEntityView& view) {
  _view = &view;
  OnLink();
}

void SceneEntityViewListener::Unlink() {
  try {
    OnUnlink();
  } catch (...) {
    // The entity is usually gone by now; whatever went wrong, the view must still go.
  }
}

GameEntity* SceneEntityViewListener::ViewEntity() const {
  return _view != nullptr ? _view->gameEntity() : nullptr;
}

}  // namespace kolo
