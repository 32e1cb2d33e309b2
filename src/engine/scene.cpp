#include "engine/scene.hpp"

#include <algorithm>

#include "engine/clone_map.hpp"
#include "engine/engine.hpp"
#include "engine/routine.hpp"
#include "engine/tweens.hpp"

namespace kolo::engine {

Scene::Scene(Engine& engine) : engine_(&engine) {}

Scene::~Scene() {
  DestroyAll();
}

void Scene::DestroyAll() {
  while (!roots_.empty())
    DestroyNow(*roots_.back());
  while (!templateRoots_.empty())
    DestroyNow(*templateRoots_.back());
  pendingDestroy_.clear();
}

SceneObject& Scene::NewObject(std::string name, bool isTemplate) {
  const std::uint64_t id = nextId_++;
  auto owned =
      std::unique_ptr<SceneObject>(new SceneObject(*this, id, std::move(name), isTemplate));
  SceneObject& object = *owned;
  objects_.emplace(id, std::move(owned));
  return object;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  const bool asTemplate = parent != nullptr && parent->isTemplate();
  SceneObject& object = NewObject(std::move(name), asTemplate);
  if (parent != nullptr) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
    object.RefreshActiveInHierarchy();
  } else {
    roots_.push_back(&object);
  }
  return object;
}

SceneObject& Scene::CreateTemplate(std::string path) {
  SceneObject& object = NewObject(path, true);
  templateRoots_.push_back(&object);
  templates_.emplace_back(std::move(path), &object);
  return object;
}

SceneObject* Scene::FindTemplate(std::string_view path) const {
  // Latest first, so a replacement wins.
  for (auto it = templates_.rbegin(); it != templates_.rend(); ++it) {
    if (it->first == path) return it->second;
  }
  return nullptr;
}

SceneObject& Scene::CopyTree(const SceneObject& original, bool asTemplate, CloneMap& map) {
  SceneObject& copy = NewObject(original.name_, asTemplate);
  map.AddObject(&original, &copy);
  copy.activeSelf_ = original.activeSelf_;
  copy.localPosition_ = original.localPosition_;
  copy.localScale_ = original.localScale_;
  copy.localRotationDeg_ = original.localRotationDeg_;
  for (const auto& component : original.components_) {
    std::unique_ptr<Component> cloned = component->Clone();
    cloned->object_ = &copy;
    map.AddComponent(component.get(), cloned.get());
    copy.components_.push_back(std::move(cloned));
  }
  for (const SceneObject* child : original.children_) {
    SceneObject& childCopy = CopyTree(*child, asTemplate, map);
    childCopy.parent_ = &copy;
    copy.children_.push_back(&childCopy);
  }
  return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
  const bool asTemplate = parent != nullptr && parent->isTemplate();
  CloneMap map;
  SceneObject& copy = CopyTree(original, asTemplate, map);
  if (parent != nullptr) {
    copy.parent_ = parent;
    parent->children_.push_back(&copy);
  } else {
    (asTemplate ? templateRoots_ : roots_).push_back(&copy);
  }
  copy.RefreshActiveInHierarchy();
  std::vector<Component*> copied;
  copy.GetComponentsInChildren(copied, true);
  for (Component* component : copied)
    component->RemapReferences(map);
  if (!asTemplate) AwakeTree(copy);
  return copy;
}

void Scene::AwakeTree(SceneObject& object) {
  // Register the whole tree first, so that an Awake that looks for a sibling's
  // component finds it attached.
  std::vector<Component*> all;
  object.GetComponentsInChildren(all, true);
  for (Component* component : all)
    AttachComponent(component->object(), *component);
  for (Component* component : all) {
    if (component->attached_) component->Awake();
  }
}

void Scene::AttachComponent(SceneObject& owner, Component& component) {
  static_cast<void>(owner);
  component.attached_ = true;
  if (component.hooks_ & detail::kHookStart) pendingStart_.push_back(&component);
  if (component.hooks_ & detail::kHookUpdate) updaters_.push_back(&component);
  if (component.hooks_ & detail::kHookLateUpdate) lateUpdaters_.push_back(&component);
  component.OnAttached();
}

void Scene::Destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  pendingDestroy_.push_back(object.id());
}

SceneObject* Scene::FindById(std::uint64_t id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.get();
}

SceneObject* Scene::Find(std::string_view name, bool includeInactive) const {
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    SceneObject* object = stack.back();
    stack.pop_back();
    if (!includeInactive && !object->activeInHierarchy()) continue;
    if (object->name() == name) return object;
    for (auto it = object->children_.rbegin(); it != object->children_.rend(); ++it) {
      stack.push_back(*it);
    }
  }
  return nullptr;
}

void Scene::Unlink(SceneObject& object) {
  std::vector<SceneObject*>& siblings = object.parent_ != nullptr
                                            ? object.parent_->children_
                                            : (object.template_ ? templateRoots_ : roots_);
  // From the back: a parent is emptied last child first when it is destroyed.
  auto it = std::find(siblings.rbegin(), siblings.rend(), &object);
  if (it != siblings.rend()) siblings.erase(std::next(it).base());
  object.parent_ = nullptr;
}

void Scene::ForgetComponent(Component& component) {
  for (auto* list : {&pendingStart_, &updaters_, &lateUpdaters_, &frameSnapshot_}) {
    auto it = std::find(list->begin(), list->end(), &component);
    if (it != list->end()) {
      *it = nullptr;
      listsHaveNulls_ = true;
    }
  }
}

void Scene::DestroyNow(SceneObject& object) {
  while (!object.children_.empty())
    DestroyNow(*object.children_.back());
  for (const auto& component : object.components_) {
    if (!component->attached_) continue;
    component->OnDestroy();
    component->OnDetached();
    ForgetComponent(*component);
    component->attached_ = false;
  }
  engine_->routines().StopAll(object.id());
  engine_->tweens().KillAll(object.id());
  Unlink(object);
  std::erase_if(templates_, [&](const auto& entry) { return entry.second == &object; });
  objects_.erase(object.id());
}

void Scene::FlushDestroyed() {
  // OnDestroy may ask for more destruction; those go in the same flush.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    if (SceneObject* object = FindById(pendingDestroy_[i])) DestroyNow(*object);
  }
  pendingDestroy_.clear();
  if (listsHaveNulls_) {
    CompactNulls(pendingStart_);
    CompactNulls(updaters_);
    CompactNulls(lateUpdaters_);
    listsHaveNulls_ = false;
  }
}

void Scene::CompactNulls(std::vector<Component*>& list) {
  std::erase(list, nullptr);
}

void Scene::RunStarts() {
  if (pendingStart_.empty()) return;
  frameSnapshot_.assign(pendingStart_.begin(), pendingStart_.end());
  for (Component*& slot : frameSnapshot_) {
    Component* component = slot;
    if (component == nullptr || component->started_ || !component->isActiveAndEnabled()) continue;
    component->started_ = true;
    component->Start();
  }
  std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || c->started_; });
  frameSnapshot_.clear();
}

bool Scene::Started(const Component& component) {
  // A component with a Start gets no frame callback before it.
  return (component.hooks_ & detail::kHookStart) == 0 || component.started_;
}

void Scene::RunUpdates(float frameSeconds) {
  // Components added during the pass wait for the next frame; a component destroyed
  // during it is nulled in the snapshot by ForgetComponent.
  frameSnapshot_.assign(updaters_.begin(), updaters_.end());
  for (std::size_t i = 0; i < frameSnapshot_.size(); ++i) {
    Component* component = frameSnapshot_[i];
    if (component != nullptr && Started(*component) && component->isActiveAndEnabled()) {
      component->Update(frameSeconds);
    }
  }
  frameSnapshot_.clear();
}

void Scene::RunLateUpdates(float frameSeconds) {
  frameSnapshot_.assign(lateUpdaters_.begin(), lateUpdaters_.end());
  for (std::size_t i = 0; i < frameSnapshot_.size(); ++i) {
    Component* component = frameSnapshot_[i];
    if (component != nullptr && Started(*component) && component->isActiveAndEnabled()) {
      component->LateUpdate(frameSeconds);
    }
  }
  frameSnapshot_.clear();
}

void Scene::RaiseApplicationPause(bool paused) {
  std::vector<Component*> all;
  FindComponents(all, true);
  for (Component* component : all)
    component->OnApplicationPause(paused);
}

void Scene::RaiseApplicationQuit() {
  std::vector<Component*> all;
  FindComponents(all, true);
  for (Component* component : all)
    component->OnApplicationQuit();
}

}  // namespace kolo::engine
