/*
 * Hands out copies of a prototype and takes them back, tracking them by id in a free list and a
 * spawned set. Ids are used because the scene may destroy an object meanwhile; Spawn finds that
 * out when it looks the id up.
 */
#include "engine/object_pool.hpp"

#include "engine/scene.hpp"

namespace kolo::engine {

ObjectPool::ObjectPool(Scene& scene, const SceneObject& prototype, int prewarm)
    : _scene(&scene), _prototype(&prototype) {
  for (int i = 0; i < prewarm; ++i) {
    SceneObject& copy = _scene->Instantiate(*_prototype, nullptr);
    copy.SetActive(false);
    _free.push_back(copy.id());
  }
}

SceneObject& ObjectPool::Spawn(Vec2 worldPosition, SceneObject* parent) {
  SceneObject* object = nullptr;
  // Takes the most recently freed id first and drops the ids of destroyed objects on the way.
  while (object == nullptr && !_free.empty()) {
    object = _scene->FindById(_free.back());
    _free.pop_back();
    if (object != nullptr && object->isDestroyed()) object = nullptr;
  }
  if (object == nullptr) object = &_scene->Instantiate(*_prototype, parent);
  object->SetParent(parent);
  object->localRotation(0.0f);
  object->position(worldPosition);
  object->SetActive(true);
  // Recorded before the handlers run, so an OnSpawn that despawns its own object is honoured.
  _spawned.insert(object->id());
  Notify(*object, true);
  return *object;
}

bool ObjectPool::Despawn(SceneObject& object) {
  // Erasing first makes a repeated Despawn from inside OnDespawn return false instead of
  // recursing.
  if (_spawned.erase(object.id()) == 0) return false;
  Notify(object, false);
  object.SetActive(false);
  _free.push_back(object.id());
  return true;
}

void ObjectPool::Notify(SceneObject& object, bool spawned) {
  // Taken out while the handlers run, in case one of them spawns from this pool.
  std::vector<Poolable*> list = std::move(_scratch);
  list.clear();
  object.GetComponentsInChildren(list, true);
  for (Poolable* poolable : list) {
    if (spawned) {
      poolable->OnSpawn();
    } else {
      poolable->OnDespawn();
    }
  }
  _scratch = std::move(list);
}

}  // namespace kolo::engine
