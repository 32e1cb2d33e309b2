#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kolo::ecs {

class Entity;
class Systems;

/// A list of entities whose emptiness proves that a system has nothing to do (a group's
/// members, a collector's entities), watched by the lists of systems that run it: when
/// the list gains its first entity it sets each watcher's bit, so that a list of systems
/// walks only the systems that may have work instead of asking every one of them.
///
/// The owner of the entities calls `Gained` right after the list went from empty to one
/// entity; nothing needs to be told when it empties (a list of systems asks `empty` again
/// at the system's turn and forgets the bit then).
class WorkList {
 public:
  /// Over `entities`, which must live as long as this list (the owner's member).
  explicit WorkList(const std::vector<Entity*>& entities) : _entities(&entities) {}
  WorkList(const WorkList&) = delete;
  WorkList& operator=(const WorkList&) = delete;
  /// Tells each list of systems still watching that it is gone.
  ~WorkList();

  /// True while the list holds no entity.
  bool empty() const { return _entities->empty(); }
  /// The list has gained its first entity: wakes every watcher.
  void Gained() const {
    for (const Watcher& w : _watchers)
      *w.word |= w.bit;
  }

 private:
  friend class Systems;
  // A list of systems' bit for one of its systems.
  struct Watcher {
    // Whose bit, where it lies and which one it is.
    Systems* systems;
    uint64_t* word;
    uint64_t bit;
  };
  void Unwatch(const Systems* systems) const {
    std::erase_if(_watchers, [systems](const Watcher& w) { return w.systems == systems; });
  }

  const std::vector<Entity*>* _entities;
  mutable std::vector<Watcher> _watchers;  // set up by Systems, not part of the list's state
};

}  // namespace kolo::ecs
