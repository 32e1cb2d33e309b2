#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/math_types.hpp"

namespace kolo::engine {

class Scene;
class SceneObject;

/// Implemented by components that want to know when their pooled object is taken out
/// of its pool or put back.
class Poolable {
 public:
  virtual ~Poolable() = default;
  /// After the object is placed and shown.
  virtual void OnSpawn() {}
  /// Before the object is hidden.
  virtual void OnDespawn() {}
};

/// Scene objects copied from one template and reused. A despawned object is hidden
/// where it is and handed out again by a later Spawn; the pool grows by copying the
/// template when none is free. The objects belong to the scene: one destroyed by other
/// means (with its parent, say) is simply not reused.
class ObjectPool {
 public:
  /// `prototype` must outlive the pool; `prewarm` copies are made at once, hidden.
  ObjectPool(Scene& scene, const SceneObject& prototype, int prewarm = 0);
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  /// A free (or new) object under `parent` (null: a root) at a world position, with
  /// the local rotation zero; shown, then OnSpawn on every Poolable component of it and
  /// its descendants, inactive ones included.
  SceneObject& Spawn(Vec2 worldPosition, SceneObject* parent);
  /// At once: OnDespawn on the same components, then the object is hidden and free.
  /// An object not handed out by this pool, or already free, is left alone; returns
  /// whether it was taken back.
  bool Despawn(SceneObject& object);

  std::size_t spawnedCount() const { return _spawned.size(); }
  std::size_t freeCount() const { return _free.size(); }

 private:
  void Notify(SceneObject& object, bool spawned);

  Scene* _scene;
  const SceneObject* _prototype;
  std::vector<std::uint64_t> _free;
  std::unordered_set<std::uint64_t> _spawned;
  std::vector<Poolable*> _scratch;
};

}  // namespace kolo::engine
