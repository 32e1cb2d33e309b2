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
  /// which `keep` holds are appended to `kept`, in collection order, and are from then on
  /// retained by `newOwner` instead of the collector. `newOwner` retains no entity outside
  /// `kept`.
  template <class Keep>
  void TakeCollectedEntities(Keep keep, std::vector<Entity*>& kept, const void* newOwner) {
    for (Entity* e : _entities)
      _member[static_cast<std::size_t>(e->_slot)] = 0;
    // With `kept` empty, newOwner holds nothing, and the collector holds each entity once.
    const bool ownerHoldsNone = kept.empty();
    // No entity is made meanwhile, so a release here cannot hand a slot to another one.
    for (Entity* e : _entities) {
      if (keep(*e)) {
        if (ownerHoldsNone) {
          e->TransferRetainNew(this, newOwner);
        } else {
          e->TransferRetain(this, newOwner);
        }
        kept.push_back(e);
      } else {
        e->Release(this);
      }
    }
    _entities.clear();
  }

  int count() const { return static_cast<int>(_entities.size()); }

 private:
  void Collect(Entity& entity);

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
