#pragma once

#include <memory>
#include <type_traits>

namespace kolo::engine {

class CloneMap;
class Engine;
class Scene;
class SceneObject;

/// A piece of behaviour or data attached to one scene object, which owns it.
///
/// Frame callbacks, in the order the engine calls them each frame: Start (once, before
/// the first frame in which the component is enabled on an active object), Update, then
/// timed sequences and tweens advance, then LateUpdate. Update and LateUpdate are called
/// only when a class overrides them, and only while the component is enabled and its
/// object active in the hierarchy. Awake runs when the component joins a live scene
/// object (added, or copied from a template), inactive objects included; components of
/// templates never run a callback. OnDestroy runs when the object is destroyed.
class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  /// The owning object. Valid from the moment the component is added.
  SceneObject& object() const { return *_object; }
  Scene& scene() const;
  Engine& engine() const;

  /// A disabled component receives no Start, Update or LateUpdate and is not drawn.
  bool enabled() const { return _enabled; }
  void enabled(bool value) { _enabled = value; }
  /// Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// A copy for a copied scene object. Derive through Cloneable<Self, Base> to get it.
  virtual std::unique_ptr<Component> Clone() const = 0;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update(float frameSeconds) { static_cast<void>(frameSeconds); }
  virtual void LateUpdate(float frameSeconds) { static_cast<void>(frameSeconds); }
  virtual void OnDestroy() {}
  /// Called with true when the application loses focus or is minimised, with false
  /// when it comes back.
  virtual void OnApplicationPause(bool paused) { static_cast<void>(paused); }
  /// Called once when the application begins to quit.
  virtual void OnApplicationQuit() {}
  /// After a copy: point references into the copied tree at the copies (see CloneMap).
  virtual void RemapReferences(const CloneMap& map) { static_cast<void>(map); }

 protected:
  Component() = default;
  Component(const Component& other) : _enabled(other._enabled), _hooks(other._hooks) {}

  /// Engine components register themselves with the engine's systems here; called just
  /// before Awake, and just after OnDestroy for OnDetached.
  virtual void OnAttached() {}
  virtual void OnDetached() {}

 private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* _object = nullptr;
  bool _enabled = true;
  bool _started = false;
  bool _attached = false;
  unsigned _hooks = 0;
};

namespace detail {

inline constexpr unsigned kHookStart = 1;
inline constexpr unsigned kHookUpdate = 2;
inline constexpr unsigned kHookLateUpdate = 4;

// Which frame callbacks T overrides: naming &T::Update gives a pointer to a member of
// Component exactly when no class between T and Component declares Update.
template <typename T>
constexpr unsigned HookMaskOf() {
  unsigned mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) mask |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)(float)>) {
    mask |= kHookUpdate;
  }
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)(float)>) {
    mask |= kHookLateUpdate;
  }
  return mask;
}

}  // namespace detail

/// Supplies Clone() through the copy constructor of Self.
template <typename Self, typename Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

}  // namespace kolo::engine
