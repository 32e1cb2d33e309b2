#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "world/ecs/entity.hpp"
#include "world/ecs/group.hpp"
#include "world/ecs/matcher.hpp"

namespace kolo::ecs {

/// Name and component kinds of a context, in index order.
struct ContextInfo {
  std::string name;                             ///< e.g. "Game"; names the context in errors
  std::vector<std::string> componentNames;      ///< by index; prints matchers and errors
  std::vector<std::type_index> componentTypes;  ///< by index; finds an index by its type
};

/// Something that indexes entities by a key and is found again by its name.
class IEntityIndex {
 public:
  virtual ~IEntityIndex() = default;
  /// The name it is found by (Context::GetEntityIndex); constant for its life.
  virtual const std::string& name() const = 0;
};

/// Owns entities, their component objects, groups and entity indices.
///
/// How a change of a component reaches groups and their handlers (collectors, entity
/// indices, trigger-driven systems all listen this way):
///  1. Groups announce in the order they were made (the first GetGroup of a matcher);
///     handlers of one announcement run in the order they were added.
///  2. Add: every group concerned is brought up to date first (the entity enters each
///     group it now matches, leaves each it no longer matches, e.g. through noneOf);
///     then each group that changed announces Added or Removed, with the added component.
///  3. Remove: likewise; the announcements carry the removed component, which goes back
///     to its pool only after the last of them.
///  4. Replace of a present component, equal or not: each group holding the entity and
///     naming that index announces Removed with the old component, then Added with the
///     new one, group by group; no membership changes. Replace of an empty slot is an
///     Add, Replace with nullptr a Remove.
///  5. Writing a flag to its present state changes and announces nothing.
///  6. Destroy: the entity is disabled, then loses its components lowest index first,
///     each a Remove as in 3 (nothing may be added to it meanwhile), then its destroyed
///     handlers run.
///  7. Announcements are synchronous. A handler may change components again; that inner
///     change is applied and announced completely, by these same rules, before the
///     handler returns.
///  8. When such an inner change moves on a group's membership of the entity, or the
///     component in the replaced slot, before that group has made its announcement of
///     the outer change, the group drops that announcement: the inner change has already
///     announced the newer state. So a group never announces Added for an entity it
///     does not hold or with a component that has left the slot, and never Removed for
///     an entity it holds (except the Removed half of a replace, 4). Inner changes of
///     other kinds (a trigger-driven system adding its trigger) drop nothing.
///  9. An entity's membership of a group and its place in the group's order change only
///     through 2, 3 and 6: a group lists its members in the order they entered.
/// 10. A handler added to a group while a change is being announced (from a handler of
///     another group) first hears of changes that begin after it was added, as a handler
///     added to a callback list during its raise does.
///
/// Everything runs on one thread. Entities, groups and indices live as long as their
/// context, which must outlive every collector, system and handler that refers to them.
class Context {
 public:
  /// Makes an entity object of the context's entity type (a GameEntity for the game).
  using EntityFactory = std::function<std::unique_ptr<Entity>()>;

  /// A context of `totalComponents` kinds (0..kMaxComponents; more throws
  /// ContextException), numbering entities from `startCreationIndex`. `info` names the
  /// context and its kinds; `factory` makes every entity object.
  Context(int totalComponents, int startCreationIndex, ContextInfo info, EntityFactory factory);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  /// Drops the destroyed-handlers of every entity before anything else goes, so that none
  /// runs on a half-destroyed context; then the indices, groups and entities.
  virtual ~Context();

  /// Number of component kinds, as constructed.
  int totalComponents() const { return _totalComponents; }
  /// Name and kinds, as constructed.
  const ContextInfo& contextInfo() const { return _info; }

  /// An enabled entity with every slot empty, retained by the context, numbered next: a
  /// destroyed entity that no holder retains any more when there is one (last recycled
  /// first), else a new one from the factory. Announces nothing: a group learns of an
  /// entity when a component its matcher names changes (or when the group is made).
  Entity* CreateEntityBase() {
    Entity* entity = nullptr;
    if (!_reusable.empty()) {
      entity = _reusable.back();
      _reusable.pop_back();
    } else {
      entity = MakeEntity();
    }
    entity->_creationIndex = _creationIndex++;
    entity->_isEnabled = true;
    entity->RetainCounted();  // the context's hold: it holds each enabled entity once
    _entityPosition[static_cast<std::size_t>(entity->_slot)] = static_cast<int>(_entities.size());
    PushBack(_entities, entity);
    ++_count;
    return entity;
  }
  /// Number of enabled entities.
  int count() const { return _count; }

  /// Destroys every enabled entity, in creation order (each as Entity::Destroy does, with
  /// its announcements and destroyed-handlers); those still retained by a holder are
  /// reused only once released. Entities made by a handler meanwhile survive it.
  void DestroyAllEntities();
  /// The next entity made is numbered from the start value again. Numbers of entities
  /// alive are left as they are (they may repeat).
  void ResetCreationIndex() { _creationIndex = _startCreationIndex; }
  /// Destroys every entity and starts the creation numbering again.
  void Reset();

  /// The group of the matcher: made on the first request (filled with the enabled
  /// entities that match, in creation order, each announced as added) and the same
  /// object for every later request of an equal matcher. Groups live as long as the
  /// context; the reference stays valid.
  Group& GetGroup(const Matcher& matcher);

  /// Takes `index` over, to be found by its name; throws ContextException when an index
  /// of that name exists (and `index` is dropped).
  void AddEntityIndex(std::unique_ptr<IEntityIndex> index);
  /// The index of that name, nullptr when there is none. A linear search by name: look
  /// it up once and keep it where it is asked often.
  IEntityIndex* GetEntityIndex(std::string_view name) const;

  /// Destroyed entities still retained by a holder (not yet reusable).
  int retainedEntitiesCount() const { return static_cast<int>(_retained.size()); }
  /// Destroyed entities no holder retains, waiting to be handed out again.
  int reusableEntitiesCount() const { return static_cast<int>(_reusable.size()); }

 private:
  friend class Entity;
  friend class Group;

  /// A group gained its first handler or lost its last.
  void ObservedChanged(const Group& group);

  /// A new entity object, in the tables by its slot, not yet enabled.
  [[gnu::noinline]] Entity* MakeEntity();

  void OnComponentAddedOrRemoved(Entity& entity, int index, IComponent* component) {
    std::vector<Group*>& groups = _groupsForIndex[static_cast<std::size_t>(index)];
    if (groups.empty()) return;
    if (groups.size() == 1) {
      // No handler runs between bringing a lone group up to date and its announcement, so
      // nothing can overtake it, and no buffer of this depth is needed.
      Group& group = *groups.front();
      group.Notify(group.HandleEntitySilently(entity), entity, index, component);
      return;
    }
    UpdateGroups(entity, index, component);
  }
  /// OnComponentAddedOrRemoved when several groups name the index.
  [[gnu::noinline]] void UpdateGroups(Entity& entity, int index, IComponent* component);
  [[gnu::noinline]] void OnDestroyEntity(Entity& entity);
  void OnEntityReleased(Entity& entity);
  IComponent* Own(IComponent* component);

  // A matcher's index sets, by which groups are found again.
  struct MatcherKey {
    // The three index sets, and their equality and hash.
    uint64_t allOf, anyOf, noneOf;
    bool operator==(const MatcherKey&) const = default;
  };
  struct MatcherKeyHash {
    std::size_t operator()(const MatcherKey& k) const {
      return std::hash<uint64_t>{}(k.allOf * 0x9E3779B97F4A7C15ull ^
                                   k.anyOf * 0xC2B2AE3D27D4EB4Full ^ k.noneOf);
    }
  };

  // An announcement still to be made by a group during a change of several groups.
  struct PendingNotify {
    // Who announces what, and the group's epoch of the entity after this change.
    Group* group;
    Group::Change change;
    uint32_t epoch;  // the group's epoch of the entity right after this change
  };

  int _totalComponents;
  int _startCreationIndex;
  int _creationIndex;
  ContextInfo _info;
  EntityFactory _factory;

  void CompactEntities();

  std::vector<std::unique_ptr<Entity>> _allEntities;  // every object ever made; index = slot
  // Enabled entities in creation order, nullptr where one was destroyed; compacted (order
  // kept) once holes outnumber entities, so destroying takes constant time.
  std::vector<Entity*> _entities;
  std::vector<int> _entityPosition;  // by slot, -1 when not enabled
  int _count = 0;
  std::vector<Entity*> _reusable;
  std::vector<Entity*> _retained;      // destroyed but still retained; order of no matter
  std::vector<int> _retainedPosition;  // by slot: place in _retained, -1 when not there

  std::vector<std::unique_ptr<IComponent>> _ownedComponents;
  std::vector<std::vector<IComponent*>> _componentPools;

  std::vector<std::unique_ptr<Group>> _groups;  // in creation order
  std::size_t _groupTableSlots = 64;            // entity slots every group's tables hold
  std::unordered_map<MatcherKey, Group*, MatcherKeyHash> _groupByMatcher;
  std::vector<std::vector<Group*>> _groupsForIndex;
  // By index: the groups of _groupsForIndex that have a handler, in creation order.
  std::vector<std::vector<Group*>> _observedGroupsForIndex;
  uint64_t _observedIndices = 0;  // bit i: _observedGroupsForIndex[i] is not empty
  // Bit i: every group of _observedGroupsForIndex[i] hears only collectors.
  uint64_t _collectorIndices = ~uint64_t{0};
  std::vector<std::unique_ptr<IEntityIndex>> _entityIndices;

  // One buffer per nesting depth of component changes; a deque keeps outer ones in place.
  std::deque<std::vector<PendingNotify>> _pendingByDepth;
  int _changeDepth = 0;
};

// The common cases of Entity's changes, inline where the context is known; see their
// declarations.
inline void Entity::Destroy() {
  if (!_isEnabled) [[unlikely]]
    ThrowDestroyedTwice();
  _context->OnDestroyEntity(*this);
}

inline void Entity::AddComponent(int index, IComponent* component) {
  if (!_isEnabled || HasComponent(index)) [[unlikely]] {
    ThrowOnAdd(index);
  }
  _components[index] = component;
  _mask |= uint64_t{1} << index;
  _context->OnComponentAddedOrRemoved(*this, index, component);
}

inline void Entity::RemoveComponent(int index) {
  if (!_isEnabled || !HasComponent(index)) [[unlikely]] {
    ThrowOnRemove(index);
  }
  IComponent* previous = _components[index];
  _components[index] = nullptr;
  _mask &= ~(uint64_t{1} << index);
  _context->OnComponentAddedOrRemoved(*this, index, previous);
  PushBack(_pools[index], previous);
}

}  // namespace kolo::ecs
