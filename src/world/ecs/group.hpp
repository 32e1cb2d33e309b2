#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "world/ecs/entity.hpp"
#include "world/ecs/matcher.hpp"
#include "world/ecs/signal.hpp"

namespace kolo::ecs {

class Group;
/// (group, entity, component index, component): the component is the one added, or for
/// a removal the one removed.
using GroupChanged = Signal<Group&, Entity&, int, IComponent*>;

/// Members of a group in the order they entered, skipping the places of members that
/// have left since the list was last compacted.
class GroupMembers {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entity*;
    using difference_type = std::ptrdiff_t;
    using pointer = Entity* const*;
    using reference = Entity* const&;

    Iterator() = default;
    Iterator(Entity* const* at, Entity* const* end) : _at(at), _end(end) { Skip(); }
    Entity* operator*() const { return *_at; }
    Iterator& operator++() {
      ++_at;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return _at == other._at; }

   private:
    void Skip() {
      while (_at != _end && *_at == nullptr)
        ++_at;
    }
    Entity* const* _at = nullptr;
    Entity* const* _end = nullptr;
  };

  explicit GroupMembers(std::span<Entity* const> places) : _places(places) {}
  Iterator begin() const { return {_places.data(), _places.data() + _places.size()}; }
  Iterator end() const {
    return {_places.data() + _places.size(), _places.data() + _places.size()};
  }

 private:
  std::span<Entity* const> _places;
};

/// The entities of a context that satisfy one matcher, kept current as components
/// change. Members keep the order in which they entered. Made and owned by the context;
/// the same matcher always yields the same group.
///
/// Entering and leaving take constant time: a leaving member leaves a hole in the member
/// list, and the list is compacted (order kept) once holes outnumber members, so walking
/// the members costs at most twice their number.
class Group {
 public:
  explicit Group(const Matcher& matcher) : _matcher(matcher) {}
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  const Matcher& matcher() const { return _matcher; }
  int count() const { return _count; }
  bool ContainsEntity(const Entity& entity) const {
    const auto slot = static_cast<std::size_t>(entity._slot);
    return slot < _position.size() && _position[slot] >= 0;
  }

  /// Live view of the members; it changes as entities enter and leave, so take a
  /// snapshot (GetEntities) before changing components while walking it.
  GroupMembers entities() const { return GroupMembers(_entities); }

  /// Snapshot of the members into the caller's buffer, which is cleared first.
  template <class T>
  void GetEntities(std::vector<T*>& buffer) const {
    buffer.clear();
    for (Entity* e : _entities)
      if (e != nullptr) buffer.push_back(static_cast<T*>(e));
  }

  /// The only member, nullptr when empty; throws GroupSingleEntityException when several.
  template <class T = Entity>
  T* GetSingleEntity() const {
    // Trailing holes are trimmed at once, so a lone member stands last.
    if (_count == 1) return static_cast<T*>(_entities.back());
    return static_cast<T*>(SingleEntity());
  }

  GroupChanged OnEntityAdded;
  GroupChanged OnEntityRemoved;

  // Called by the context.
  enum class Change : uint8_t { None, Added, Removed };
  /// Adds or drops the entity to match its components, without notifying.
  Change HandleEntitySilently(Entity& entity);
  void Notify(Change change, Entity& entity, int index, IComponent* component) {
    if (change == Change::Added) {
      OnEntityAdded.Dispatch(*this, entity, index, component);
    } else if (change == Change::Removed) {
      OnEntityRemoved.Dispatch(*this, entity, index, component);
    }
  }
  /// On a replace of a component the matcher names: removed then added, when a member
  /// that still holds `replacement`. Each half is dropped once a change made by a handler
  /// has moved on (see Context).
  void UpdateEntity(Entity& entity, int index, IComponent* previous, IComponent* replacement) {
    if (!ContainsEntity(entity) || entity._components[index] != replacement) return;
    const uint32_t epoch = ++_epoch[static_cast<std::size_t>(entity._slot)];
    if (!OnEntityRemoved.IsIdle()) {
      OnEntityRemoved.Dispatch(*this, entity, index, previous);
      if (Epoch(entity) != epoch || entity._components[index] != replacement) return;
    }  // else no handler ran in between: nothing can have moved on
    OnEntityAdded.Dispatch(*this, entity, index, replacement);
  }
  /// Counts the changes this group has made to its membership of the entity, and the
  /// replaces it has announced for it; an announcement still to be made is dropped when
  /// this has moved on meanwhile.
  uint32_t Epoch(const Entity& entity) const {
    const auto slot = static_cast<std::size_t>(entity._slot);
    return slot < _epoch.size() ? _epoch[slot] : 0;
  }
  /// Adds a matching entity and notifies (used when the group is first made).
  void HandleEntity(Entity& entity);

 private:
  Entity* SingleEntity() const;
  bool AddSilently(Entity& entity);
  bool RemoveSilently(Entity& entity);
  void Compact();

  Matcher _matcher;
  std::vector<Entity*> _entities;  // in entering order; nullptr where a member left
  std::vector<int> _position;      // by entity slot: place in _entities, -1 when absent
  std::vector<uint32_t> _epoch;    // by entity slot
  int _count = 0;
};

}  // namespace kolo::ecs
