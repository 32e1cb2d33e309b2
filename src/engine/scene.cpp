/*
 * Owns the scene's objects and drives their components through attachment, start, per-frame
 * updates and destruction. _objects holds the memory by id, while root and child lists hold plain
 * pointers that form the trees. Attached components are entered in lists by the hooks they have,
 * and each pass walks a copy in _frameSnapshot, so callbacks can add components while it runs.
 * Destroy only queues an id; FlushDestroyed does the real work and then clears the gaps left in
 * the lists. Templates live in trees of their own and are neither attached nor awakened here.
 */
#include "engine/scene.hpp"

#include <algorithm>

#include "engine/clone_map.hpp"
#include "engine/engine.hpp"
#include "engine/routine.hpp"
#include "engine/tweens.hpp"

namespace kolo::engine {

Scene::Scene(Engine& engine) : _engine(&engine) {}

Scene::~Scene() {
  DestroyAll();
}

void Scene::DestroyAll() {
  // DestroyNow unlinks the object from the list, which is what ends the loop. Rereading back()
  // each time also catches roots that an OnDestroy creates.
  while (!_roots.empty())
    DestroyNow(*_roots.back());
  while (!_templateRoots.empty())
    DestroyNow(*_templateRoots.back());
  _pendingDestroy.clear();
}

SceneObject& Scene::NewObject(std::string name, bool isTemplate) {
  // Ids are not reused, so one left in a queue after its object died cannot reach a different
  // object.
  const std::uint64_t id = _nextId++;
  auto owned =
      std::unique_ptr<SceneObject>(new SceneObject(*this, id, std::move(name), isTemplate));
  SceneObject& object = *owned;
  _objects.emplace(id, std::move(owned));
  return object;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  // Anything created under a template is a template too, which keeps each tree wholly one kind.
  const bool asTemplate = parent != nullptr && parent->isTemplate();
  SceneObject& object = NewObject(std::move(name), asTemplate);
  if (parent != nullptr) {
    object._parent = parent;
    parent->_children.push_back(&object);
    // Called only once the parent link is set, since the result depends on the ancestors.
    object.RefreshActiveInHierarchy();
  } else {
    _roots.push_back(&object);
  }
  return object;
}

SceneObject& Scene::CreateTemplate(std::string path) {
  SceneObject& object = NewObject(path, true);
  _templateRoots.push_back(&object);
  _templates.emplace_back(std::move(path), &object);
  return object;
}

SceneObject* Scene::FindTemplate(std::string_view path) const {
  // Latest first, so a replacement wins.
  for (auto it = _templates.rbegin(); it != _templates.rend(); ++it) {
    if (it->first == path) return it->second;
  }
  return nullptr;
}

// Copies depth first and records each original with its copy in map. References are left alone
// here, because their targets may lie in a branch not copied yet. The top copy is returned
// unlinked; Instantiate gives it a parent or a root slot.
SceneObject& Scene::CopyTree(const SceneObject& original, bool asTemplate, CloneMap& map) {
  SceneObject& copy = NewObject(original._name, asTemplate);
  map.AddObject(&original, &copy);
  copy._activeSelf = original._activeSelf;
  copy._localPosition = original._localPosition;
  copy._localScale = original._localScale;
  copy._localRotationDeg = original._localRotationDeg;
  for (const auto& component : original._components) {
    std::unique_ptr<Component> cloned = component->Clone();
    cloned->_object = &copy;
    map.AddComponent(component.get(), cloned.get());
    copy._components.push_back(std::move(cloned));
  }
  for (const SceneObject* child : original._children) {
    SceneObject& childCopy = CopyTree(*child, asTemplate, map);
    childCopy._parent = &copy;
    copy._children.push_back(&childCopy);
  }
  return copy;
}

// The order matters: the tree is copied and linked, then its active state is refreshed, then
// references are remapped using the complete map, and Awake runs last, so that it sees finished
// objects.
SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
  const bool asTemplate = parent != nullptr && parent->isTemplate();
  CloneMap map;
  SceneObject& copy = CopyTree(original, asTemplate, map);
  if (parent != nullptr) {
    copy._parent = parent;
    parent->_children.push_back(&copy);
  } else {
    (asTemplate ? _templateRoots : _roots).push_back(&copy);
  }
  copy.RefreshActiveInHierarchy();
  std::vector<Component*> copied;
  copy.GetComponentsInChildren(copied, true);
  for (Component* component : copied)
    component->RemapReferences(map);
  // A copy made under a template parent stays dormant; it is attached only when it is itself
  // instantiated outside a template.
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
    if (component->_attached) component->Awake();
  }
}

void Scene::AttachComponent(SceneObject& owner, Component& component) {
  static_cast<void>(owner);
  component._attached = true;
  // Only components with the matching hook bit enter a list, so the frame passes do not visit the
  // others.
  if (component._hooks & detail::kHookStart) _pendingStart.push_back(&component);
  if (component._hooks & detail::kHookUpdate) _updaters.push_back(&component);
  if (component._hooks & detail::kHookLateUpdate) _lateUpdaters.push_back(&component);
  component.OnAttached();
}

void Scene::Destroy(SceneObject& object) {
  // Repeated requests queue the object once. It stays in the scene and usable until
  // FlushDestroyed.
  if (object._destroyPending) return;
  object._destroyPending = true;
  // An id rather than a pointer: the object may already be gone with its parent when the queue is
  // worked through.
  _pendingDestroy.push_back(object.id());
}

SceneObject* Scene::FindById(std::uint64_t id) const {
  auto it = _objects.find(id);
  return it == _objects.end() ? nullptr : it->second.get();
}

SceneObject* Scene::Find(std::string_view name, bool includeInactive) const {
  // Pushed in reverse so that the first root is popped first; children are treated the same way,
  // which gives a parent-before-child search in sibling order. Template trees are not searched.
  std::vector<SceneObject*> stack(_roots.rbegin(), _roots.rend());
  while (!stack.empty()) {
    SceneObject* object = stack.back();
    stack.pop_back();
    // Skipping an inactive object also skips everything below it, because its children are never
    // pushed.
    if (!includeInactive && !object->activeInHierarchy()) continue;
    if (object->name() == name) return object;
    for (auto it = object->_children.rbegin(); it != object->_children.rend(); ++it) {
      stack.push_back(*it);
    }
  }
  return nullptr;
}

void Scene::Unlink(SceneObject& object) {
  std::vector<SceneObject*>& siblings = object._parent != nullptr
                                            ? object._parent->_children
                                            : (object._template ? _templateRoots : _roots);
  // From the back: a parent is emptied last child first when it is destroyed.
  auto it = std::find(siblings.rbegin(), siblings.rend(), &object);
  // A reverse iterator's base() points one element further on, so stepping once before converting
  // lands on the element that was found.
  if (it != siblings.rend()) siblings.erase(std::next(it).base());
  object._parent = nullptr;
}

// Entries are nulled instead of erased because a pass may be walking _frameSnapshot by position,
// and erasing would shift the entries still to come. The snapshot is emptied by its own pass; the
// other lists are compacted in FlushDestroyed.
void Scene::ForgetComponent(Component& component) {
  for (auto* list : {&_pendingStart, &_updaters, &_lateUpdaters, &_frameSnapshot}) {
    auto it = std::find(list->begin(), list->end(), &component);
    if (it != list->end()) {
      *it = nullptr;
      _listsHaveNulls = true;
    }
  }
}

// Children go first, so an OnDestroy can still reach its ancestors but no longer its children.
void Scene::DestroyNow(SceneObject& object) {
  while (!object._children.empty())
    DestroyNow(*object._children.back());
  for (const auto& component : object._components) {
    // Template components were never attached, so they get neither callback.
    if (!component->_attached) continue;
    component->OnDestroy();
    component->OnDetached();
    ForgetComponent(*component);
    component->_attached = false;
  }
  // Sequences and tweens are stopped by id while the object still exists, before they could act on
  // freed memory.
  _engine->routines().StopAll(object.id());
  _engine->tweens().KillAll(object.id());
  Unlink(object);
  std::erase_if(_templates, [&](const auto& entry) { return entry.second == &object; });
  // Frees the object and its components, so nothing may touch object after this.
  _objects.erase(object.id());
}

void Scene::FlushDestroyed() {
  // OnDestroy may ask for more destruction; those go in the same flush.
  for (std::size_t i = 0; i < _pendingDestroy.size(); ++i) {
    if (SceneObject* object = FindById(_pendingDestroy[i])) DestroyNow(*object);
  }
  _pendingDestroy.clear();
  if (_listsHaveNulls) {
    CompactNulls(_pendingStart);
    CompactNulls(_updaters);
    CompactNulls(_lateUpdaters);
    _listsHaveNulls = false;
  }
}

void Scene::CompactNulls(std::vector<Component*>& list) {
  std::erase(list, nullptr);
}

void Scene::RunStarts() {
  if (_pendingStart.empty()) return;
  // Components attached by a Start go into _pendingStart, not into this copy, and wait for the
  // next call.
  _frameSnapshot.assign(_pendingStart.begin(), _pendingStart.end());
  for (Component*& slot : _frameSnapshot) {
    Component* component = slot;
    if (component == nullptr || component->_started || !component->isActiveAndEnabled()) continue;
    // Marked before the call, so a Start that throws is not run a second time.
    component->_started = true;
    component->Start();
  }
  // Inactive components stay in the list and get their Start in the first pass that finds them
  // active.
  std::erase_if(_pendingStart, [](Component* c) { return c == nullptr || c->_started; });
  _frameSnapshot.clear();
}

bool Scene::Started(const Component& component) {
  // A component with a Start gets no frame callback before it.
  return (component._hooks & detail::kHookStart) == 0 || component._started;
}

void Scene::RunUpdates(float frameSeconds) {
  // Components added during the pass wait for the next frame; a component destroyed
  // during it is nulled in the snapshot by ForgetComponent.
  _frameSnapshot.assign(_updaters.begin(), _updaters.end());
  for (std::size_t i = 0; i < _frameSnapshot.size(); ++i) {
    Component* component = _frameSnapshot[i];
    // Tested right before each call, so a component switched off by an earlier Update in this pass
    // is skipped.
    if (component != nullptr && Started(*component) && component->isActiveAndEnabled()) {
      component->Update(frameSeconds);
    }
  }
  _frameSnapshot.clear();
}

void Scene::RunLateUpdates(float frameSeconds) {
  // A fresh copy from the late list, so a component attached during the preceding RunUpdates can
  // already be in it. If it has a Start, it is held back until RunStarts has called that.
  _frameSnapshot.assign(_lateUpdaters.begin(), _lateUpdaters.end());
  for (std::size_t i = 0; i < _frameSnapshot.size(); ++i) {
    Component* component = _frameSnapshot[i];
    if (component != nullptr && Started(*component) && component->isActiveAndEnabled()) {
      component->LateUpdate(frameSeconds);
    }
  }
  _frameSnapshot.clear();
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
