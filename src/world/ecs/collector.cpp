/*
 * Registers a collector on the callback lists of its groups and takes it off again, pairing the
 * two through the handler ids kept in each trigger. Whatever way collecting ends, the holds on the
 * listed entities are given back through ClearCollectedEntities.
 */
#include "world/ecs/collector.hpp"

namespace kolo::ecs {

Collector::Collector(std::vector<std::pair<Group*, GroupEvent>> triggers) {
  for (auto& [group, event] : triggers)
    _triggers.push_back({group, event});
  Activate();
}

Collector::~Collector() {
  Deactivate();
}

void Collector::Activate() {
  if (_active) return;
  _active = true;
  for (Trigger& t : _triggers) {
    if (t.event == GroupEvent::Added || t.event == GroupEvent::AddedOrRemoved)
      t.addedId = t.group->OnEntityAdded.AddCollector(this);
    if (t.event == GroupEvent::Removed || t.event == GroupEvent::AddedOrRemoved)
      t.removedId = t.group->OnEntityRemoved.AddCollector(this);
  }
}

void Collector::Deactivate() {
  if (_active) {
    _active = false;
    for (Trigger& t : _triggers) {
      // Id 0 means this notice was never subscribed to: an Added-only trigger still has removedId
      // 0 here, so only its added handler is taken off.
      if (t.addedId != 0) t.group->OnEntityAdded.Remove(t.addedId);
      if (t.removedId != 0) t.group->OnEntityRemoved.Remove(t.removedId);
      t.addedId = t.removedId = 0;
    }
  }
  ClearCollectedEntities();
}

void Collector::ClearCollectedEntities() {
  // Cleared before releasing: a release may recycle the entity and reuse its slot.
  for (Entity* e : _entities)
    _member[static_cast<std::size_t>(e->_slot)] = 0;
  for (Entity* e : _entities)
    e->ReleaseCounted();
  _entities.clear();
}
}  // namespace kolo::ecs
