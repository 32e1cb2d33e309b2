#include "world/ecs/systems.hpp"

#include <utility>

namespace kolo::ecs {

Systems& Systems::Add(std::unique_ptr<ISystem> system) {
  ISystem* s = system.get();
  if (auto* p = dynamic_cast<IInitializeSystem*>(s)) _initialize.push_back(p);
  if (auto* p = dynamic_cast<IExecuteSystem*>(s)) _execute.push_back(p);
  if (auto* p = dynamic_cast<ICleanupSystem*>(s)) _cleanup.push_back(p);
  if (auto* p = dynamic_cast<ITearDownSystem*>(s)) _tearDown.push_back(p);
  if (auto* p = dynamic_cast<Systems*>(s)) {
    _nested.push_back(p);
    p->_parent = this;
  } else if (auto* r = dynamic_cast<IReactiveSystem*>(s)) {
    _reactive.push_back(r);
  }
  _owned.push_back(std::move(system));
  Invalidate();
  return *this;
}

void Systems::Invalidate() {
  for (Systems* list = this; list != nullptr; list = list->_parent)
    list->_flat = false;
}

void Systems::Flatten() {
  _flatExecute.clear();
  _flatCleanup.clear();
  for (IExecuteSystem* s : _execute) {
    if (auto* nested = dynamic_cast<Systems*>(s)) {
      if (!nested->_flat) nested->Flatten();
      _flatExecute.insert(_flatExecute.end(), nested->_flatExecute.begin(),
                          nested->_flatExecute.end());
    } else {
      _flatExecute.push_back({s, s->IdleWhileEmpty()});
    }
  }
  for (ICleanupSystem* s : _cleanup) {
    if (auto* nested = dynamic_cast<Systems*>(s)) {
      if (!nested->_flat) nested->Flatten();
      _flatCleanup.insert(_flatCleanup.end(), nested->_flatCleanup.begin(),
                          nested->_flatCleanup.end());
    } else {
      _flatCleanup.push_back(s);
    }
  }
  _flat = true;
}

void Systems::Initialize() {
  for (auto* s : _initialize)
    s->Initialize();
}

void Systems::Execute() {
  if (!_flat) Flatten();
  for (const FlatExecute& entry : _flatExecute) {
    if (entry.idleWhileEmpty != nullptr && entry.idleWhileEmpty->empty()) continue;
    entry.system->Execute();
  }
}

void Systems::Cleanup() {
  if (!_flat) Flatten();
  for (auto* s : _flatCleanup)
    s->Cleanup();
}

void Systems::TearDown() {
  for (auto* s : _tearDown)
    s->TearDown();
}

void Systems::ActivateReactiveSystems() {
  for (auto* r : _reactive)
    r->Activate();
  for (auto* n : _nested)
    n->ActivateReactiveSystems();
}

void Systems::DeactivateReactiveSystems() {
  for (auto* r : _reactive)
    r->Deactivate();
  for (auto* n : _nested)
    n->DeactivateReactiveSystems();
}

void Systems::ClearReactiveSystems() {
  for (auto* r : _reactive)
    r->Clear();
  for (auto* n : _nested)
    n->ClearReactiveSystems();
}

}  // namespace kolo::ecs
