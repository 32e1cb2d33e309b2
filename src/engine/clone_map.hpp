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
    auto it = _objects.find(original);
    return it == _objects.end() ? original : it->second;
  }

  template <typename T>
  requires std::is_base_of_v<Component, T> T* Map(T* original) const {
    if (original == nullptr) return nullptr;
    auto it = _components.find(static_cast<const Component*>(original));
    return it == _components.end() ? original : static_cast<T*>(it->second);
  }

  /// Replaces a reference in place with its copy.
  template <typename T>
  void Remap(T*& reference) const {
    reference = Map(reference);
  }

  void AddObject(const SceneObject* original, SceneObject* copy) { _objects[original] = copy; }
  void AddComponent(const Component* original, Component* copy) { _components[original] = copy; }

 private:
  std::unordered_map<const SceneObject*, SceneObject*> _objects;
  std::unordered_map<const Component*, Component*> _components;
};

}  // namespace kolo::engine
