/*
 * Ties a scene object to an entity for as long as both exist, whichever goes first. The entity's
 * handler and the view share a heap cell holding the view's address; emptying it cuts the handler
 * off. A non-null _gameEntity marks the view as linked.
 */
#include "presentation/scene_entity_view.hpp"

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "world/game_entity.hpp"

namespace kolo {

SceneEntityView::~SceneEntityView() {
  if (_self) *_self = nullptr;
}

void SceneEntityView::LinkToEntity(GameContext& gameContext, GameEntity& gameEntity) {
  if (_gameEntity != nullptr) return;
  _gameContext = &gameContext;
  _gameEntity = &gameEntity;
  _self = std::make_shared<SceneEntityView*>(this);
  // The handler holds the cell by value, so it can still read it after the view is gone.
  _destroyedHandler = gameEntity.OnDestroyed.Add([cell = _self](ecs::Entity&) {
    if (SceneEntityView* view = *cell) view->OnEntityDestroyed();
  });
  std::vector<IEntityViewListener*> listeners;
  object().GetComponentsInChildren(listeners, true);
  for (IEntityViewListener* listener : listeners)
    listener->Link(*this);
}

void SceneEntityView::UnlinkListeners() {
  std::vector<IEntityViewListener*> listeners;
  object().GetComponentsInChildren(listeners, true);
  for (IEntityViewListener* listener : listeners)
    listener->Unlink();
}

void SceneEntityView::OnEntityDestroyed() {
  // The entity drops its destroyed handlers once called.
  _destroyedHandler = -1;
  *_self = nullptr;
  // Listeners are unlinked while _gameEntity is still set, because they reach the entity through
  // the view. Clearing it afterwards makes the later OnDestroy return at once.
  UnlinkListeners();
  _gameEntity = nullptr;
  scene().Destroy(object());
}

void SceneEntityView::StopFollowing() {
  if (_gameEntity == nullptr) return;
  if (_destroyedHandler >= 0) _gameEntity->OnDestroyed.Remove(_destroyedHandler);
  _destroyedHandler = -1;
  *_self = nullptr;
}

void SceneEntityView::OnDestroy() {
  if (_gameEntity == nullptr) return;
  StopFollowing();
  UnlinkListeners();
  _gameEntity = nullptr;
}

}  // namespace kolo
