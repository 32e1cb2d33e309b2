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
  return object_->scene();
}
Engine& Component::engine() const {
  return object_->scene().engine();
}
bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ != nullptr && object_->activeInHierarchy() && !object_->isTemplate();
}

SceneObject::SceneObject(Scene& scene, std::uint64_t id, std::string name, bool isTemplate)
    : scene_(&scene), id_(id), name_(std::move(name)), template_(isTemplate) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  activeInHierarchy_ = now;
  for (SceneObject* child : children_)
    child->RefreshActiveInHierarchy();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  if (parent != nullptr && parent->template_ != template_) {
    throw std::logic_error("SetParent: templates and live objects do not mix");
  }
  for (SceneObject* up = parent; up != nullptr; up = up->parent_) {
    if (up == this) throw std::logic_error("SetParent: an object cannot go under itself");
  }
  const Vec2 world = position();
  scene_->Unlink(*this);
  parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(this);
  } else {
    (template_ ? scene_->templateRoots_ : scene_->roots_).push_back(this);
  }
  worldDirty_ = false;  // forces the whole subtree dirty below
  MarkWorldDirty();
  RefreshActiveInHierarchy();
  if (keepWorldPosition) position(world);
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (SceneObject* child : children_) {
    if (child->name_ == childName) return child;
  }
  return nullptr;
}

void SceneObject::MarkWorldDirty() {
  // A dirty object always has dirty descendants, so the walk stops there.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (SceneObject* child : children_)
    child->MarkWorldDirty();
}

void SceneObject::localPosition(Vec2 value) {
  localPosition_ = value;
  MarkWorldDirty();
}

void SceneObject::localScale(Vec2 value) {
  localScale_ = value;
  MarkWorldDirty();
}

void SceneObject::localRotation(float degrees) {
  localRotationDeg_ = degrees;
  MarkWorldDirty();
}

const SceneObject::Affine& SceneObject::World() const {
  if (!worldDirty_) return world_;
  Affine local;
  if (localRotationDeg_ == 0.0f) {
    local.a = localScale_.x;
    local.d = localScale_.y;
  } else {
    const float rad = localRotationDeg_ * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    local.a = cs * localScale_.x;
    local.b = sn * localScale_.x;
    local.c = -sn * localScale_.y;
    local.d = cs * localScale_.y;
  }
  local.tx = localPosition_.x;
  local.ty = localPosition_.y;
  if (parent_ == nullptr) {
    world_ = local;
  } else {
    const Affine& p = parent_->World();
    world_.a = p.a * local.a + p.c * local.b;
    world_.b = p.b * local.a + p.d * local.b;
    world_.c = p.a * local.c + p.c * local.d;
    world_.d = p.b * local.c + p.d * local.d;
    world_.tx = p.a * local.tx + p.c * local.ty + p.tx;
    world_.ty = p.b * local.tx + p.d * local.ty + p.ty;
  }
  worldDirty_ = false;
  return world_;
}

Vec2 SceneObject::position() const {
  const Affine& w = World();
  return {w.tx, w.ty};
}

void SceneObject::position(Vec2 world) {
  if (parent_ == nullptr) {
    localPosition(world);
    return;
  }
  const Affine& p = parent_->World();
  const float det = p.a * p.d - p.b * p.c;
  if (det == 0.0f) return;  // a parent scaled to nothing has no inverse; keep the object
  const float dx = world.x - p.tx;
  const float dy = world.y - p.ty;
  localPosition({(p.d * dx - p.c * dy) / det, (-p.b * dx + p.a * dy) / det});
}

Vec2 SceneObject::worldScale() const {
  Vec2 scale = localScale_;
  for (SceneObject* up = parent_; up != nullptr; up = up->parent_) {
    scale.x *= up->localScale_.x;
    scale.y *= up->localScale_.y;
  }
  return scale;
}

float SceneObject::worldRotation() const {
  float degrees = localRotationDeg_;
  for (SceneObject* up = parent_; up != nullptr; up = up->parent_)
    degrees += up->localRotationDeg_;
  return degrees;
}

Vec2 SceneObject::TransformPoint(Vec2 local) const {
  const Affine& w = World();
  return {w.a * local.x + w.c * local.y + w.tx, w.b * local.x + w.d * local.y + w.ty};
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.object_ = this;
  components_.push_back(std::move(component));
  if (!template_) {
    scene_->AttachComponent(*this, added);
    added.Awake();
  }
}

void SceneObject::StartRoutine(Routine routine) {
  scene_->engine().routines().Start(*this, std::move(routine));
}

void SceneObject::StopAllRoutines() {
  scene_->engine().routines().StopAll(id_);
}

}  // namespace kolo::engine
