#pragma once

#include <type_traits>
#include <unordered_map>

#include "engine/component.hpp"

namespace kolo::engine {

class SceneObject;

/// During a copy of a scene object tree: maps each original object and component to its
/// copy. References that point outside the copied tree map to themselves.
class CloneMap {
 public:
  SceneObject* Map(SceneObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
  }

  template <typename T>
  requires std::is_base_of_v<Component, T> T* Map(T* original) const {
    if (original == nullptr) return nullptr;
    auto it = components_.find(static_cast<const Component*>(original));
    return it == components_.end() ? original : static_cast<T*>(it->second);
  }

  /// Replaces a reference in place with its copy.
  template <typename T>
  void Remap(T*& reference) const {
    reference = Map(reference);
  }

  void AddObject(const SceneObject* original, SceneObject* copy) { objects_[original] = copy; }
  void AddComponent(const Component* original, Component* copy) { components_[original] = copy; }

 private:
  std::unordered_map<const SceneObject*, SceneObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace kolo::engine
