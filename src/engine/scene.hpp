#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene_object.hpp"

namespace kolo::engine {

class Engine;

/// Owns every scene object and runs their components' frame callbacks.
///
/// Live objects form a forest of roots; templates are kept apart, under a resource path,
/// for copying (they are never updated, drawn or awoken). Destroy is deferred to the end
/// of the frame, so pointers stay valid for the rest of the frame in which it is asked.
class Scene {
 public:
  explicit Scene(Engine& engine);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  /// Destroys every object at once (OnDestroy runs for each component).
  ~Scene();

  Engine& engine() const { return *_engine; }

  /// A new empty, active object under `parent` (null: a root), at local position zero.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// A new template root kept under the resource path `path`; build it up with
  /// CreateObject(name, thisTemplate) and AddComponent. A second template of the same
  /// path replaces the first for FindTemplate.
  SceneObject& CreateTemplate(std::string path);
  /// The template kept under `path`, or null when there is none.
  SceneObject* FindTemplate(std::string_view path) const;

  /// A deep copy of `original` (children, components, active flags, local transforms)
  /// under `parent`, its local transform as the original's. References between the
  /// copied components are redirected with RemapReferences; then every copied component
  /// is awoken, depth first.
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

  /// Asks for the object and its descendants to be destroyed at the end of this frame.
  /// Asking again, or for an object already gone, does nothing.
  void Destroy(SceneObject& object);
  /// The live object with this id, or null once it is gone.
  SceneObject* FindById(std::uint64_t id) const;

  /// The first root (depth-first over live objects) with this name, or null.
  SceneObject* Find(std::string_view name, bool includeInactive = false) const;

  /// The first T on a live object, depth first over the roots in creation order.
  template <typename T>
  T* FindComponent(bool includeInactive = false) const {
    for (SceneObject* root : _roots) {
      if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  /// Every T on live objects, depth first.
  template <typename T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
    for (SceneObject* root : _roots)
      root->GetComponentsInChildren(out, includeInactive);
  }

  const std::vector<SceneObject*>& roots() const { return _roots; }
  std::size_t objectCount() const { return _objects.size(); }

 private:
  friend class Engine;
  friend class SceneObject;

  // Destroys every object at once, templates included (OnDestroy runs for each
  // component). The engine calls it before it closes, while all its parts still work.
  void DestroyAll();

  // Frame steps, called by the engine in this order.
  void RunStarts();
  void RunUpdates(float frameSeconds);
  void RunLateUpdates(float frameSeconds);
  void FlushDestroyed();
  void RaiseApplicationPause(bool paused);
  void RaiseApplicationQuit();

  SceneObject& NewObject(std::string name, bool isTemplate);
  SceneObject& CopyTree(const SceneObject& original, bool asTemplate, CloneMap& map);
  void AttachComponent(SceneObject& owner, Component& component);
  void AwakeTree(SceneObject& object);
  void DestroyNow(SceneObject& object);
  void Unlink(SceneObject& object);
  void ForgetComponent(Component& component);
  static bool Started(const Component& component);
  static void CompactNulls(std::vector<Component*>& list);

  Engine* _engine;
  std::uint64_t _nextId = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<SceneObject>> _objects;
  std::vector<SceneObject*> _roots;
  std::vector<std::pair<std::string, SceneObject*>> _templates;
  std::vector<SceneObject*> _templateRoots;
  std::vector<Component*> _pendingStart;
  std::vector<Component*> _updaters;
  std::vector<Component*> _lateUpdaters;
  std::vector<std::uint64_t> _pendingDestroy;
  std::vector<Component*> _frameSnapshot;
  bool _listsHaveNulls = false;
};

}  // namespace kolo::engine
