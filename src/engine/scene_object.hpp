#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace kolo::engine {

class Routine;
class Scene;

/// A named node of the scene: an active flag, a parent and children, a 2D transform and
/// components. Objects are made, copied and destroyed only through Scene; a pointer to
/// one stays valid until the end of the frame in which it was destroyed (see
/// Scene::FindById for a check by id).
///
/// Transform: local position (scene units), local scale and local rotation (degrees,
/// counter-clockwise) relative to the parent; world values go through the parent chain.
class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return _name; }
  void name(std::string value) { _name = std::move(value); }
  /// Unique for the whole run; never reused.
  std::uint64_t id() const { return _id; }
  Scene& scene() const { return *_scene; }
  /// Templates are kept for copying only: never updated, drawn or awoken.
  bool isTemplate() const { return _template; }
  /// True from Scene::Destroy until the object is gone at the end of the frame.
  bool isDestroyed() const { return _destroyPending; }

  /// Shows or hides the object; children follow (an object is active in the hierarchy
  /// when it and all its ancestors are active).
  void SetActive(bool active);
  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }

  SceneObject* parent() const { return _parent; }
  /// Moves the object under `parent` (null: a root), at the end of its children. With
  /// keepWorldPosition the world position is kept, otherwise the local one.
  /// Expects: parent is not this object or a descendant, and is a template exactly
  /// when this object is one (else std::logic_error).
  void SetParent(SceneObject* parent, bool keepWorldPosition = false);
  const std::vector<SceneObject*>& children() const { return _children; }
  /// The first direct child with this name, or null.
  SceneObject* FindChild(std::string_view childName) const;

  Vec2 localPosition() const { return _localPosition; }
  void localPosition(Vec2 value);
  Vec2 localScale() const { return _localScale; }
  void localScale(Vec2 value);
  float localRotation() const { return _localRotationDeg; }
  void localRotation(float degrees);
  /// World position of the object's origin.
  Vec2 position() const;
  /// Places the object's origin at a world position (the local position is derived).
  void position(Vec2 world);
  /// Product of the scales up the parent chain (rotation ignored).
  Vec2 worldScale() const;
  /// Sum of the rotations up the parent chain, in degrees.
  float worldRotation() const;

  /// Adds a component built from args; it is awoken at once unless this is a template.
  template <typename T, typename... Args>
  requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    static_cast<Component&>(*owned)._hooks = detail::HookMaskOf<T>();
    Attach(std::move(owned));
    return component;
  }
  /// The first component of type T (or derived from it) on this object, or null.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (auto* match = dynamic_cast<T*>(c.get())) return match;
    }
    return nullptr;
  }
  /// The first T on this object or its descendants, depth first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy && !_template) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (SceneObject* child : _children) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  /// Appends every T on this object and its descendants, depth first, to `out`.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy && !_template) return;
    for (const auto& c : _components) {
      if (auto* match = dynamic_cast<T*>(c.get())) out.push_back(match);
    }
    for (SceneObject* child : _children)
      child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  /// Starts a timed sequence owned by this object (see Routine); it runs at once up to
  /// its first wait.
  void StartRoutine(Routine routine);
  /// Stops every timed sequence started on this object.
  void StopAllRoutines();

 private:
  friend class Scene;
  friend class Renderer2D;

  // 2x3 affine matrix: world = [a c tx; b d ty] * local.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  };

  SceneObject(Scene& scene, std::uint64_t id, std::string name, bool isTemplate);
  void Attach(std::unique_ptr<Component> component);
  void MarkWorldDirty();
  void RefreshActiveInHierarchy();
  const Affine& World() const;

  Scene* _scene;
  std::uint64_t _id;
  std::string _name;
  bool _template;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyPending = false;
  SceneObject* _parent = nullptr;
  std::vector<SceneObject*> _children;
  std::vector<std::unique_ptr<Component>> _components;
  Vec2 _localPosition{};
  Vec2 _localScale{1.0f, 1.0f};
  float _localRotationDeg = 0.0f;
  mutable Affine _world{};
  mutable bool _worldDirty = true;
};

}  // namespace kolo::engine
