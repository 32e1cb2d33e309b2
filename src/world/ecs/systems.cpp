/*
 * Runs systems phase by phase. Add sorts each system into per-phase lists of raw pointers, which
 * the phase methods walk in order. Reactive control goes through separate lists and recurses into
 * nested ones.
 */
#include "world/ecs/systems.hpp"

#include <utility>

namespace kolo::ecs {

Systems& Systems::Add(std::unique_ptr<ISystem> system) {
  ISystem* s = system.get();
  if (auto* p = dynamic_cast<IInitializeSystem*>(s)) _initialize.push_back(p);
  if (auto* p = dynamic_cast<IExecuteSystem*>(s)) _execute.push_back(p);
  if (auto* p = dynamic_cast<ICleanupSystem*>(s)) _cleanup.push_back(p);
  if (auto* p = dynamic_cast<ITearDownSystem*>(s)) _tearDown.push_back(p);
  // A nested list is not an IReactiveSystem, so it is kept apart for the reactive calls to descend
  // into.
  if (auto* p = dynamic_cast<Systems*>(s)) {
    _nested.push_back(p);
  } else if (auto* r = dynamic_cast<IReactiveSystem*>(s)) {
    _reactive.push_back(r);
  }
  // Moving the unique_ptr leaves the object where it is, so the raw pointers filed above stay
  // valid.
  _owned.push_back(std::move(system));
  return *this;
}

void Systems::Initialize() {
  for (auto* s : _initialize)
    s->Initialize();
}

void Systems::Execute() {
  for (auto* s : _execute)
    s->Execute();
}

void Systems::Cleanup() {
  for (auto* s : _cleanup)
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
