/*
 * Keeps a tree of objects whose active flag and world transform both depend on their ancestors.
 * The active flag is pushed down the subtree as soon as it changes, while the world matrix is
 * cached and rebuilt only when read. Transform setters mark the subtree dirty, and World()
 * refreshes the parent's matrix before its own, so a clean object has clean ancestors. Reparenting
 * has to renew both kinds of derived state.
 */
#include "engine/scene_object.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/engine.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"

namespace kolo::engine {

Scene& Component::scene() const {
  return _object->scene();
}
Engine& Component::engine() const {
  return _object->scene().engine();
}
bool Component::isActiveAndEnabled() const {
  return _enabled && _object != nullptr && _object->activeInHierarchy() && !_object->isTemplate();
}

SceneObject::SceneObject(Scene& scene, std::uint64_t id, std::string name, bool isTemplate)
    : _scene(&scene), _id(id), _name(std::move(name)), _template(isTemplate) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActiveInHierarchy();
}

// Works from the top down: each child reads its parent's flag, so that flag must be stored before
// the loop. A child that is itself active under a hidden parent ends up false.
void SceneObject::RefreshActiveInHierarchy() {
  const bool now = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
  _activeInHierarchy = now;
  for (SceneObject* child : _children)
    child->RefreshActiveInHierarchy();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  if (parent == _parent) return;
  if (parent != nullptr && parent->_template != _template) {
    throw std::logic_error("SetParent: templates and live objects do not mix");
  }
  // Starts at the new parent itself, so passing this object is caught as well as passing a
  // descendant. Both checks come before any change, so a throw leaves the tree as it was.
  for (SceneObject* up = parent; up != nullptr; up = up->_parent) {
    if (up == this) throw std::logic_error("SetParent: an object cannot go under itself");
  }
  // Read while _parent is still the old one; after the relinking it would give a different point.
  const Vec2 world = position();
  _scene->Unlink(*this);
  _parent = parent;
  if (parent != nullptr) {
    parent->_children.push_back(this);
  } else {
    (_template ? _scene->_templateRoots : _scene->_roots).push_back(this);
  }
  _worldDirty = false;  // forces the whole subtree dirty below
  MarkWorldDirty();
  RefreshActiveInHierarchy();
  // Only the position is restored: world rotation and scale follow the new parent.
  if (keepWorldPosition) position(world);
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (SceneObject* child : _children) {
    if (child->_name == childName) return child;
  }
  return nullptr;
}

void SceneObject::MarkWorldDirty() {
  // A dirty object always has dirty descendants, so the walk stops there.
  if (_worldDirty) return;
  _worldDirty = true;
  for (SceneObject* child : _children)
    child->MarkWorldDirty();
}

void SceneObject::localPosition(Vec2 value) {
  _localPosition = value;
  MarkWorldDirty();
}

void SceneObject::localScale(Vec2 value) {
  _localScale = value;
  MarkWorldDirty();
}

void SceneObject::localRotation(float degrees) {
  _localRotationDeg = degrees;
  MarkWorldDirty();
}

// Recurses up only as far as the first clean ancestor, whose cached matrix is reused.
const SceneObject::Affine& SceneObject::World() const {
  if (!_worldDirty) return _world;
  Affine local;
  // Without rotation b and c stay 0, so the trigonometry is skipped and the scales stay exact.
  if (_localRotationDeg == 0.0f) {
    local.a = _localScale.x;
    local.d = _localScale.y;
  } else {
    const float rad = _localRotationDeg * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    local.a = cs * _localScale.x;
    local.b = sn * _localScale.x;
    local.c = -sn * _localScale.y;
    local.d = cs * _localScale.y;
  }
  local.tx = _localPosition.x;
  local.ty = _localPosition.y;
  if (_parent == nullptr) {
    _world = local;
  } else {
    const Affine& p = _parent->World();
    _world.a = p.a * local.a + p.c * local.b;
    _world.b = p.b * local.a + p.d * local.b;
    _world.c = p.a * local.c + p.c * local.d;
    _world.d = p.b * local.c + p.d * local.d;
    _world.tx = p.a * local.tx + p.c * local.ty + p.tx;
    _world.ty = p.b * local.tx + p.d * local.ty + p.ty;
  }
  _worldDirty = false;
  return _world;
}

Vec2 SceneObject::position() const {
  const Affine& w = World();
  return {w.tx, w.ty};
}

void SceneObject::position(Vec2 world) {
  if (_parent == nullptr) {
    localPosition(world);
    return;
  }
  // Inverts the parent's matrix. With a parent at (10, 0), scale 2, turned 90 degrees, a and d are
  // 0, b is 2, c is -2 and det is 4; world (10, 6) gives dx 0, dy 6 and so local (3, 0).
  const Affine& p = _parent->World();
  const float det = p.a * p.d - p.b * p.c;
  if (det == 0.0f) return;  // a parent scaled to nothing has no inverse; keep the object
  const float dx = world.x - p.tx;
  const float dy = world.y - p.ty;
  localPosition({(p.d * dx - p.c * dy) / det, (-p.b * dx + p.a * dy) / det});
}

Vec2 SceneObject::worldScale() const {
  Vec2 scale = _localScale;
  for (SceneObject* up = _parent; up != nullptr; up = up->_parent) {
    scale.x *= up->_localScale.x;
    scale.y *= up->_localScale.y;
  }
  return scale;
}

// The sum is not wrapped: 270 under 180 gives 450.
float SceneObject::worldRotation() const {
  float degrees = _localRotationDeg;
  for (SceneObject* up = _parent; up != nullptr; up = up->_parent)
    degrees += up->_localRotationDeg;
  return degrees;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added._object = this;
  _components.push_back(std::move(component));
  // The component is already stored and knows its object here, so Awake can reach both. Components
  // of a template are only stored.
  if (!_template) {
    _scene->AttachComponent(*this, added);
    added.Awake();
  }
}

void SceneObject::StartRoutine(Routine routine) {
  _scene->engine().routines().Start(*this, std::move(routine));
}

void SceneObject::StopAllRoutines() {
  _scene->engine().routines().StopAll(_id);
}

}  // namespace kolo::engine
