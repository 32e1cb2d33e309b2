#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "world/ecs/group.hpp"

namespace kolo::ecs {

enum class GroupEvent : uint8_t { Added, Removed, AddedOrRemoved };

/// Collects the entities that enter (Added) or leave (Removed) its groups, each once, in
/// the order first collected, retaining them until cleared. Collecting from construction.
class Collector {
 public:
  explicit Collector(std::vector<std::pair<Group*, GroupEvent>> triggers);
  Collector(Group& group, GroupEvent event) : Collector({{&group, event}}) {}
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;
  ~Collector();

  void Activate();
  /// Stops collecting and empties the collector.
  void Deactivate();
  void ClearCollectedEntities();
  /// Empties the collector like ClearCollectedEntities, except that the entities for
  /// which `keep` holds are appended to `kept`, in collection order, still held: the
  /// collector's hold on each passes to the caller, who ends it with ReleaseCounted.
  template <class Keep>
  void TakeCollectedEntities(Keep keep, std::vector<Entity*>& kept) {
    // No entity is made meanwhile, so a release here cannot hand its slot to another one
    // still to come in this walk.
    for (Entity* e : _entities) {
      _member[static_cast<std::size_t>(e->_slot)] = 0;
      if (keep(*e)) {
        PushBack(kept, e);
      } else {
        e->ReleaseCounted();
      }
    }
    _entities.clear();
  }

  /// The collected entities themselves: empty exactly when nothing is collected.
  const std::vector<Entity*>& collectedList() const { return _entities; }
  int count() const { return static_cast<int>(_entities.size()); }

 private:
  void OnGroupChanged(Group&, Entity& entity, int, IComponent*) { Collect(entity); }
  [[gnu::noinline]] void GrowMemberTable(std::size_t slot) { _member.resize(slot + 1, 0); }
  void Collect(Entity& entity) {
    const auto slot = static_cast<std::size_t>(entity._slot);
    if (slot >= _member.size()) [[unlikely]]
      GrowMemberTable(slot);
    if (_member[slot] != 0) return;
    _member[slot] = 1;
    PushBack(_entities, &entity);
    entity.RetainCounted();  // _member says this collector does not hold it yet
  }

  struct Trigger {
    Group* group;
    GroupEvent event;
    int addedId = 0;
    int removedId = 0;
  };
  std::vector<Trigger> _triggers;
  std::vector<Entity*> _entities;
  std::vector<uint8_t> _member;  // by entity slot
  bool _active = false;
};

}  // namespace kolo::ecs
