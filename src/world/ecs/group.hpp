#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "base/callback_list.hpp"
#include "world/ecs/entity.hpp"
#include "world/ecs/matcher.hpp"
#include "world/ecs/work_list.hpp"

namespace kolo::ecs {

class Context;
class Group;

/// The entities a collector has gathered, each once, in the order first collected, each
/// held (counted) while listed. Here, below the group, so that a group whose notice has a
/// collector for its only handler hands it the entity without a call through the list.
class CollectedEntities {
 public:
  CollectedEntities(const CollectedEntities&) = delete;
  CollectedEntities& operator=(const CollectedEntities&) = delete;

  /// The collected entities themselves: empty exactly when nothing is collected.
  const std::vector<Entity*>& collectedList() const { return _entities; }
  /// The collected entities as a list of work (see ReactiveSystem::IdleWhileEmpty).
  const WorkList& work() const { return _work; }
  /// Number of entities collected.
  int count() const { return static_cast<int>(_entities.size()); }

 protected:
  CollectedEntities() = default;
  ~CollectedEntities() = default;

  friend class GroupChanged;
  void OnGroupChanged(Group&, Entity& entity, int, IComponent*) { Collect(entity); }
  [[gnu::noinline]] void GrowMemberTable(std::size_t slot) { _member.resize(slot + 1, 0); }
  void Collect(Entity& entity) {
    const auto slot = static_cast<std::size_t>(entity._slot);
    if (slot >= _member.size()) [[unlikely]]
      GrowMemberTable(slot);
    if (_member[slot] != 0) return;
    _member[slot] = 1;
    PushBack(_entities, &entity);
    if (_entities.size() == 1) _work.Gained();
    entity.RetainCounted();  // _member says this collector does not hold it yet
  }

  std::vector<Entity*> _entities;
  std::vector<uint8_t> _member;  // by entity slot
  WorkList _work{_entities};
};

/// One of a group's two notices, (group, entity, component index, component): the
/// component is the one added, or for a removal the one removed. A callback list that
/// tells its group when it gains its first handler or loses its last, so that changes
/// skip the groups nobody listens to.
class GroupChanged {
 public:
  /// The list the notices are, and the form a handler given as a function takes.
  using List = CallbackList<Group&, Entity&, int, IComponent*>;
  using Handler = List::Handler;

  /// The notice list of `group`, which must outlive it (it is the group's member).
  explicit GroupChanged(Group& group) : _group(group) {}
  GroupChanged(const GroupChanged&) = delete;
  GroupChanged& operator=(const GroupChanged&) = delete;

  // As CallbackList's (same order, ids and rules for handlers that change the list while
  // called); besides, gaining a first handler or losing the last tells the group, which
  // tells its context (Context rule 10).
  int Add(Handler handler) {
    const int id = _list.Add(std::move(handler));
    HandlersChanged();
    return id;
  }
  template <auto Method, class T>
  int Add(T* object) {
    const int id = _list.template Add<Method>(object);
    HandlersChanged();
    return id;
  }
  /// Adds a collector's handler: it collects the entity of each notice.
  int AddCollector(CollectedEntities* collector) {
    const int id = _list.template Add<&CollectedEntities::OnGroupChanged>(collector);
    _collectors.push_back({id, collector});
    HandlersChanged();
    return id;
  }
  void Remove(int id) {
    _list.Remove(id);
    std::erase_if(_collectors, [id](const CollectorSlot& c) { return c.id == id; });
    HandlersChanged();
  }
  void Clear() {
    _list.Clear();
    _collectors.clear();
    HandlersChanged();
  }
  std::size_t size() const { return _list.size(); }
  bool empty() const { return _list.empty(); }
  /// As the list's IsIdle, kept at hand: asked on every replace the group announces.
  bool IsIdle() const { return _idle; }
  /// True while every handler is a collector's.
  bool OnlyCollectors() const { return _list.size() == _collectors.size(); }
  /// Called by the group; a handler may change components, and even of this entity.
  void Raise(Group& group, Entity& entity, int index, IComponent* component) {
    // A lone collector changes no list and calls no one: called straight, it does what
    // the list's raise would do.
    if (_soleCollector != nullptr) {
      _soleCollector->Collect(entity);
      return;
    }
    if (_list.HasSlots()) RaiseList(group, entity, index, component);
  }

 private:
  [[gnu::noinline]] void RaiseList(Group& group, Entity& entity, int index, IComponent* component) {
    _list.Raise(group, entity, index, component);
    TakeStock();  // the outermost raise may have settled the list
  }
  inline void HandlersChanged();
  /// Brings the kept answers (idle, the lone collector) up to the list as it stands.
  void TakeStock() {
    _idle = _list.IsIdle();
    _soleCollector = _list.IsSettled() && _list.size() == 1 && _collectors.size() == 1
                         ? _collectors.front().collector
                         : nullptr;
  }

  // A collector among the handlers, by its handler's id.
  struct CollectorSlot {
    // The handler's id and its collector.
    int id;
    CollectedEntities* collector;
  };

  Group& _group;
  List _list;
  std::vector<CollectorSlot> _collectors;
  // The collector that is the only handler, the list being settled; else nullptr.
  CollectedEntities* _soleCollector = nullptr;
  // The list's IsIdle as of its last change or raise: a list only stops being idle
  // through a change, which updates this; a stale false only costs a look at the list.
  bool _idle = true;
};

/// Members of a group in the order they entered, skipping the places of members that
/// have left since the list was last compacted. A view of the group's own list: valid
/// only while no member enters or leaves (see Group::entities).
class GroupMembers {
 public:
  /// A forward iterator over the members; dereferencing gives the entity.
  class Iterator {
   public:
    // The iterator's traits.
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entity*;
    using difference_type = std::ptrdiff_t;
    using pointer = Entity* const*;
    using reference = Entity* const&;

    // Standard forward iteration; the constructor starts at the first member at or after
    // `at` in [at, end).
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

  /// Over `places`, a group's member list with its holes.
  explicit GroupMembers(std::span<Entity* const> places) : _places(places) {}
  // The range of the members: `for (Entity* e : group.entities())`.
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
  /// A group of no context: it tracks only what is handed to HandleEntity and the other
  /// calls of the context, and tells no one when it gains or loses handlers.
  explicit Group(const Matcher& matcher) : _matcher(matcher) {}
  /// A group of `context`, which it tells when it gains its first handler or loses its
  /// last (see Context).
  Group(const Matcher& matcher, Context& context) : _matcher(matcher), _context(&context) {}
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  /// The matcher it was made for.
  const Matcher& matcher() const { return _matcher; }
  /// Number of members.
  int count() const { return _count; }
  /// True while `entity`, which must belong to the group's context, is a member.
  bool ContainsEntity(const Entity& entity) const {
    // The context keeps the tables as long as its entities (Reserve), so no bound is asked.
    return _position[static_cast<std::size_t>(entity._slot)] >= 0;
  }
  /// Sizes the tables by entity slot for `slots` entities; called by the context.
  void Reserve(std::size_t slots) {
    if (slots > _position.size()) GrowTables(slots - 1);
  }

  /// Live view of the members; it changes as entities enter and leave, so take a
  /// snapshot (GetEntities) before changing components while walking it.
  GroupMembers entities() const { return GroupMembers(_entities); }
  /// The member list with its holes: empty exactly when the group is (trailing holes are
  /// trimmed at once).
  const std::vector<Entity*>& memberPlaces() const { return _entities; }
  /// The members as a list of work: a system with nothing to do while the group is empty
  /// names it (IExecuteSystem::IdleWhileEmpty).
  const WorkList& work() const { return _work; }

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
    if (_count == 0) return nullptr;
    return static_cast<T*>(SingleEntity());
  }

  /// Raised when an entity enters the group, and for the second half of a replace of a
  /// component the matcher names (with the new component).
  GroupChanged OnEntityAdded{*this};
  /// Raised when an entity leaves the group (with the removed component), and for the
  /// first half of such a replace (with the old one).
  GroupChanged OnEntityRemoved{*this};
  /// True while either notice has a handler (one added during a raise included).
  bool IsObserved() const { return _observed; }
  /// True while every handler of both notices is a collector's (none at all included):
  /// collectors read neither component of a notice.
  bool HearsOnlyCollectors() const { return _collectorsOnly; }

  // Called by the context.
  enum class Change : uint8_t { None, Added, Removed };
  /// Adds or drops the entity to match its components, without notifying.
  // Only for entities of the context that made the group.
  Change HandleEntitySilently(Entity& entity) {
    if (_matcher.Matches(entity.componentMask())) {
      return AddSilently(entity) ? Change::Added : Change::None;
    }
    return RemoveSilently(entity) ? Change::Removed : Change::None;
  }
  void Notify(Change change, Entity& entity, int index, IComponent* component) {
    if (change == Change::Added) {
      OnEntityAdded.Raise(*this, entity, index, component);
    } else if (change == Change::Removed) {
      OnEntityRemoved.Raise(*this, entity, index, component);
    }
  }
  /// On a replace of a component the matcher names: removed then added, when a member
  /// that still holds `replacement`. Each half is dropped once a change made by a handler
  /// has moved on (see Context).
  void UpdateEntity(Entity& entity, int index, IComponent* previous, IComponent* replacement) {
    if (!ContainsEntity(entity) || entity._components[index] != replacement) return;
    const uint32_t epoch = ++_epoch[static_cast<std::size_t>(entity._slot)];
    if (!OnEntityRemoved.IsIdle()) {
      OnEntityRemoved.Raise(*this, entity, index, previous);
      if (Epoch(entity) != epoch || entity._components[index] != replacement) return;
    }  // else no handler ran in between: nothing can have moved on
    OnEntityAdded.Raise(*this, entity, index, replacement);
  }
  /// Counts the changes this group has made to its membership of the entity, and the
  /// replaces it has announced for it; an announcement still to be made is dropped when
  /// this has moved on meanwhile.
  uint32_t Epoch(const Entity& entity) const {
    return _epoch[static_cast<std::size_t>(entity._slot)];
  }
  /// Adds a matching entity and notifies (used when the group is first made).
  void HandleEntity(Entity& entity);

 private:
  friend class GroupChanged;
  void HandlersChanged() {
    const bool observed = !OnEntityAdded.empty() || !OnEntityRemoved.empty();
    const bool collectorsOnly = OnEntityAdded.OnlyCollectors() && OnEntityRemoved.OnlyCollectors();
    if (observed == _observed && collectorsOnly == _collectorsOnly) return;
    _observed = observed;
    _collectorsOnly = collectorsOnly;
    if (_context != nullptr) ObservedChanged();
  }
  void ObservedChanged();  // defined with the context

  Entity* SingleEntity() const;
  bool AddSilently(Entity& entity) {
    if (!entity.isEnabled() || ContainsEntity(entity)) return false;
    const auto slot = static_cast<std::size_t>(entity._slot);
    _position[slot] = static_cast<int>(_entities.size());
    ++_epoch[slot];
    PushBack(_entities, &entity);
    if (++_count == 1) _work.Gained();  // trailing holes are trimmed: it was empty
    return true;
  }
  // Order is kept on purpose: systems walk groups and snapshot them in entering order, and
  // the rules (which spike a cell finds, the order views are made in) follow that order.
  bool RemoveSilently(Entity& entity) {
    if (!ContainsEntity(entity)) return false;
    const auto slot = static_cast<std::size_t>(entity._slot);
    int& position = _position[slot];
    _entities[static_cast<std::size_t>(position)] = nullptr;
    position = -1;
    ++_epoch[slot];
    --_count;
    while (!_entities.empty() && _entities.back() == nullptr)
      _entities.pop_back();
    if (_entities.size() > 2 * static_cast<std::size_t>(_count)) [[unlikely]]
      Compact();
    return true;
  }
  [[gnu::noinline]] void GrowTables(std::size_t slot);
  [[gnu::noinline]] void Compact();

  Matcher _matcher;
  Context* _context = nullptr;
  bool _observed = false;
  bool _collectorsOnly = true;
  std::vector<Entity*> _entities;  // in entering order; nullptr where a member left
  std::vector<int> _position;      // by entity slot: place in _entities, -1 when absent
  std::vector<uint32_t> _epoch;    // by entity slot
  int _count = 0;
  WorkList _work{_entities};
};

// Defined after Group, whose members it needs.
inline void GroupChanged::HandlersChanged() {
  TakeStock();
  _group.HandlersChanged();
}

// Entity::ReplaceComponent's common case, inline; see its declaration.
[[gnu::always_inline]] inline void Entity::ReplaceComponent(int index, IComponent* component) {
  if (!_isEnabled || component == nullptr || !HasComponent(index)) [[unlikely]] {
    ReplaceSlow(index, component);
    return;
  }
  IComponent* previous = _components[index];
  _components[index] = component;
  // Only groups with a handler are told: a replace changes no membership, so the others
  // have nothing to do. By place, not by iterator: a handler may make a group or give one
  // its first handler; either has nothing of this change to announce.
  const std::vector<Group*>& groups = _observedGroups[index];
  const std::size_t count = groups.size();
  for (std::size_t i = 0; i < count; ++i)
    groups[i]->UpdateEntity(*this, index, previous, component);
  if (previous != component) PushBack(_pools[index], previous);
}

}  // namespace kolo::ecs
