/*
 * Runs a tree of systems phase by phase, skipping in the execute phase those whose work list is
 * empty. Adding a system marks its list and all enclosing ones stale; the next Execute or Cleanup
 * flattens the tree again. Execute then hands each work list a pointer to a bit in _awake, which
 * the list sets when it gains its first entity. Those pointers tie _awake, _flatExecute and the
 * watchers together, so Unwatch must precede any rebuild.
 */
#include "world/ecs/systems.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace kolo::ecs {

// Forget removes every watcher of that list of systems, so _watchers shrinks each turn and the
// loop ends.
WorkList::~WorkList() {
  // Each list of systems is told once, however many of its bits this list holds.
  while (!_watchers.empty())
    _watchers.back().systems->Forget(this);
}

Systems::~Systems() {
  // Must come before the members go: the owned systems' work lists may still point into _awake.
  Unwatch();
}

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
  // Enclosing lists hold copies of this list's flattened entries, so they go stale with it.
  for (Systems* list = this; list != nullptr; list = list->_parent)
    list->_flat = false;
}

void Systems::Flatten() {
  Unwatch();
  _flatExecute.clear();
  _flatCleanup.clear();
  for (IExecuteSystem* s : _execute) {
    if (auto* nested = dynamic_cast<Systems*>(s)) {
      if (!nested->_flat) nested->Flatten();
      _flatExecute.insert(_flatExecute.end(), nested->_flatExecute.begin(),
                          nested->_flatExecute.end());
    } else {
      const WorkList* work = s->IdleWhileEmpty();
      _flatExecute.push_back({s, work, work != nullptr ? work->_entities : nullptr});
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

void Systems::Watch() {
  // Rounded up, so 65 systems take two words. Sized before any address is taken, since resizing
  // would leave watchers dangling.
  _awake.assign((_flatExecute.size() + 63) / 64, 0);
  for (std::size_t i = 0; i < _flatExecute.size(); ++i) {
    uint64_t* word = &_awake[i / 64];
    const uint64_t bit = uint64_t{1} << (i % 64);
    const WorkList* list = _flatExecute[i].idleWhileEmpty;
    // Gained reports only the step from empty to one, so a list already filled needs its bit set
    // here.
    if (list == nullptr || !list->empty()) *word |= bit;
    if (list == nullptr) continue;
    list->_watchers.push_back({this, word, bit});
    if (std::find(_watched.begin(), _watched.end(), list) == _watched.end())
      _watched.push_back(list);
  }
  _watching = true;
}

void Systems::Unwatch() {
  for (const WorkList* list : _watched)
    list->Unwatch(this);
  _watched.clear();
  _awake.clear();
  _watching = false;
}

void Systems::Forget(const WorkList* list) {
  list->Unwatch(this);
  std::erase(_watched, list);
  for (std::size_t i = 0; i < _flatExecute.size(); ++i) {
    if (_flatExecute[i].idleWhileEmpty != list) continue;
    // With no list to ask, the system must stay awake for good, hence the bit set below.
    _flatExecute[i].idleWhileEmpty = nullptr;
    _flatExecute[i].entities = nullptr;
    if (_watching) _awake[i / 64] |= uint64_t{1} << (i % 64);
  }
}

void Systems::Execute() {
  if (!_flat) Flatten();
  // Only a list executed directly watches; nested ones run through its flattened entries.
  if (!_watching) Watch();
  const FlatExecute* const entries = _flatExecute.data();
  uint64_t* const words = _awake.data();
  const std::size_t count = _awake.size();
  for (std::size_t w = 0; w < count; ++w) {
    // The word is read again after every system: one may wake a later system of the same
    // word. Only bits above the last one run count, so an earlier system woken waits a pass.
    uint64_t ahead = ~uint64_t{0};
    while (const uint64_t pending = words[w] & ahead) {
      const int b = std::countr_zero(pending);
      // Keeps the bits above b: for b = 3, bits 4 to 63. For b = 63 it gives 0, which ends the
      // word without an undefined shift by 64.
      ahead = ~uint64_t{1} << b;
      const FlatExecute& entry = entries[w * 64 + static_cast<std::size_t>(b)];
      if (entry.entities != nullptr && entry.entities->empty()) {
        words[w] &= ~(uint64_t{1} << b);  // asleep until its list gains an entity again
        continue;
      }
      entry.system->Execute();
    }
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
  // Runs this list's own reactive systems before any nested ones, whatever the order of adding.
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
