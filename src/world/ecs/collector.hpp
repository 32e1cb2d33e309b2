#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "world/ecs/group.hpp"

namespace kolo::ecs {

/// Which notice of a group a collector listens to: Added (entering, and the second half
/// of a replace), Removed (leaving, and the first half of a replace), or both.
enum class GroupEvent : uint8_t { Added, Removed, AddedOrRemoved };

/// Collects the entities that enter (Added) or leave (Removed) its groups, each once, in
/// the order first collected, retaining them until cleared, so that a destroyed one is
/// not reused while listed. Collecting from construction. It listens as a handler of its
/// groups, so the order it collects in is the order of their announcements (see Context).
/// Its groups must outlive it.
class Collector : public CollectedEntities {
 public:
  /// Listens to each (group, event) pair, in the order given.
  explicit Collector(std::vector<std::pair<Group*, GroupEvent>> triggers);
  /// Listens to one group.
  Collector(Group& group, GroupEvent event) : Collector({{&group, event}}) {}
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;
  /// Stops listening and releases what it holds.
  ~Collector();

  /// Starts listening again after Deactivate; does nothing while active. What changed
  /// while it was not listening is not collected.
  void Activate();
  /// Stops collecting and empties the collector.
  void Deactivate();
  /// Empties the collector, releasing every entity; keeps listening.
  void ClearCollectedEntities();
  /// Empties the collector like ClearCollectedEntities, except that the entities for
  /// which `keep` holds are appended to `kept`, in collection order, still held: the
  /// collector's hold on each passes to the caller, who ends it with ReleaseCounted.
  /// Empties a collector that holds exactly one entity and hands over that entity, still
  /// held (the caller ends the hold with ReleaseCounted): TakeCollectedEntities for one.
  Entity* TakeOnlyEntity() {
    Entity* e = _entities.front();
    _member[static_cast<std::size_t>(e->_slot)] = 0;
    _entities.clear();
    return e;
  }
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

 private:
  // One (group, event) pair and the ids of its handlers while active (0: none).
  struct Trigger {
    // The group, the notice, and the ids of the handlers.
    Group* group;
    GroupEvent event;
    int addedId = 0;
    int removedId = 0;
  };
  std::vector<Trigger> _triggers;
  bool _active = false;
};

}  // namespace kolo::ecs
