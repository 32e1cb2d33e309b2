#include "engine/object_pool.hpp"

#include "engine/scene.hpp"

namespace kolo::engine {

ObjectPool::ObjectPool(Scene& scene, const SceneObject& prototype, int prewarm)
    : scene_(&scene), prototype_(&prototype) {
  for (int i = 0; i < prewarm; ++i) {
    SceneObject& copy = scene_->Instantiate(*prototype_, nullptr);
    copy.SetActive(false);
    free_.push_back(copy.id());
  }
}

SceneObject& ObjectPool::Spawn(Vec2 worldPosition, SceneObject* parent) {
  SceneObject* object = nullptr;
  while (object == nullptr && !free_.empty()) {
    object = scene_->FindById(free_.back());
    free_.pop_back();
    if (object != nullptr && object->isDestroyed()) object = nullptr;
  }
  if (object == nullptr) object = &scene_->Instantiate(*prototype_, parent);
  object->SetParent(parent);
  object->localRotation(0.0f);
  object->position(worldPosition);
  object->SetActive(true);
  spawned_.insert(object->id());
  Notify(*object, true);
  return *object;
}

bool ObjectPool::Despawn(SceneObject& object) {
  if (spawned_.erase(object.id()) == 0) return false;
  Notify(object, false);
  object.SetActive(false);
  free_.push_back(object.id());
  return true;
}

void ObjectPool::Notify(SceneObject& object, bool spawned) {
  // Taken out while the handlers run, in case one of them spawns from this pool.
  std::vector<Poolable*> list = std::move(scratch_);
  list.clear();
  object.GetComponentsInChildren(list, true);
  for (Poolable* poolable : list) {
    if (spawned) {
      poolable->OnSpawn();
    } else {
      poolable->OnDespawn();
    }
  }
  scratch_ = std::move(list);
}

}  // namespace kolo::engine
