/*
 * Carries entities from creation to reuse and brings each component change to the groups that name
 * its index. An entity object keeps its slot for good while it passes from the enabled list to the
 * reusable stack, by way of the retained list if someone still holds it. GetGroup enters a group
 * under its indices; a change then updates the groups listed there before they announce. When a
 * group gains its first handler or loses its last, the observed lists and masks, which entities
 * reach through pointers set on creation, are rebuilt.
 */
#include "world/ecs/context.hpp"

#include <algorithm>
#include <bit>
#include <utility>

#include "world/ecs/exceptions.hpp"

namespace kolo::ecs {

Context::Context(int totalComponents, int startCreationIndex, ContextInfo info,
                 EntityFactory factory)
    : _totalComponents(totalComponents),
      _startCreationIndex(startCreationIndex),
      _creationIndex(startCreationIndex),
      _info(std::move(info)),
      _factory(std::move(factory)),
      _componentPools(static_cast<std::size_t>(totalComponents)),
      _groupsForIndex(static_cast<std::size_t>(totalComponents)),
      _observedGroupsForIndex(static_cast<std::size_t>(totalComponents)) {
  if (totalComponents < 0 || totalComponents > kMaxComponents) {
    // The name is read from _info because the parameter has already been moved from.
    throw ContextException("Cannot create context '" + _info.name + "'!",
                           "A context holds at most 64 component kinds.");
  }
}

// Entities go first: their destroyed-handlers may still look at groups and indices.
Context::~Context() {
  for (auto& e : _allEntities)
    e->OnDestroyed.Clear();
  _entityIndices.clear();
}

Entity* Context::MakeEntity() {
  _allEntities.push_back(_factory());
  Entity* entity = _allEntities.back().get();
  entity->_context = this;
  // The slot is the object's place in _allEntities and never changes, even when the entity is
  // reused. Both position tables below grow by one with it, so a slot is always a valid index into
  // them.
  entity->_slot = static_cast<int>(_allEntities.size()) - 1;
  // The first 64 entities fit the initial tables; the 65th raises the size to 128 in every group,
  // before any group can be asked about the new slot.
  if (_allEntities.size() > _groupTableSlots) {
    // Doubled, so that the groups' tables grow a logarithmic number of times.
    _groupTableSlots = std::max<std::size_t>(64, 2 * _groupTableSlots);
    for (auto& group : _groups)
      group->Reserve(_groupTableSlots);
  }
  entity->_totalComponents = _totalComponents;
  entity->_pools = _componentPools.data();
  entity->_observedGroups = _observedGroupsForIndex.data();
  entity->_observedIndices = &_observedIndices;
  entity->_collectorIndices = &_collectorIndices;
  _entityPosition.push_back(-1);
  _retainedPosition.push_back(-1);
  return entity;
}

void Context::DestroyAllEntities() {
  // Walks a copy, since destroying runs handlers and may compact _entities. A handler may also
  // have destroyed a later entity of the copy already, and destroying it twice would throw, hence
  // the isEnabled test.
  std::vector<Entity*> snapshot;
  snapshot.reserve(static_cast<std::size_t>(_count));
  for (Entity* e : _entities)
    if (e != nullptr) snapshot.push_back(e);
  for (Entity* e : snapshot)
    if (e->isEnabled()) e->Destroy();
}

void Context::Reset() {
  DestroyAllEntities();
  ResetCreationIndex();
}

Group& Context::GetGroup(const Matcher& matcher) {
  // Matchers with the same three index sets share one group, however each was built.
  const MatcherKey key{matcher.allOfMask, matcher.anyOfMask, matcher.noneOfMask};
  if (auto it = _groupByMatcher.find(key); it != _groupByMatcher.end()) return *it->second;
  _groups.push_back(std::make_unique<Group>(matcher, *this));
  Group& group = *_groups.back();
  // A new group has to hold tables for the slots already given out before it handles any entity.
  group.Reserve(_groupTableSlots);
  _groupByMatcher.emplace(key, &group);
  for (Entity* e : _entities)
    if (e != nullptr) group.HandleEntity(*e);
  // Appending keeps each per-index list in group creation order, which is the order groups
  // announce in.
  for (int index : matcher.indices())
    _groupsForIndex[static_cast<std::size_t>(index)].push_back(&group);
  return group;
}

void Context::ObservedChanged(const Group& group) {
  for (int index : group.matcher().indices()) {
    std::vector<Group*>& observed = _observedGroupsForIndex[static_cast<std::size_t>(index)];
    observed.clear();
    // Filtering the full list, instead of appending the group that changed, keeps the observed
    // groups in creation order too.
    for (Group* g : _groupsForIndex[static_cast<std::size_t>(index)])
      if (g->IsObserved()) observed.push_back(g);
    const uint64_t bit = uint64_t{1} << index;
    _observedIndices = observed.empty() ? _observedIndices & ~bit : _observedIndices | bit;
    // With no observed group left this is true, so the collector bit is set, as it is for each
    // index at the start; the observed bit tells that case apart.
    const bool collectorsOnly = std::all_of(
        observed.begin(), observed.end(), [](const Group* g) { return g->HearsOnlyCollectors(); });
    _collectorIndices = collectorsOnly ? _collectorIndices | bit : _collectorIndices & ~bit;
  }
}

void Group::ObservedChanged() {
  _context->ObservedChanged(*this);
}

void Context::AddEntityIndex(std::unique_ptr<IEntityIndex> index) {
  if (GetEntityIndex(index->name()) != nullptr) {
    throw ContextException(
        "Cannot add EntityIndex '" + index->name() + "' to context '" + _info.name + "'!",
        "An EntityIndex with this name has already been added.");
  }
  _entityIndices.push_back(std::move(index));
}

IEntityIndex* Context::GetEntityIndex(std::string_view name) const {
  for (const auto& index : _entityIndices)
    if (index->name() == name) return index.get();
  return nullptr;
}

void Context::UpdateGroups(Entity& entity, int index, IComponent* component) {
  std::vector<Group*>& groups = _groupsForIndex[static_cast<std::size_t>(index)];
  // Each nested change works in its own buffer: a handler called at depth 0 that changes a
  // component comes back here at depth 1, and the outer list of pending announcements stays
  // intact.
  if (static_cast<std::size_t>(_changeDepth) == _pendingByDepth.size())
    _pendingByDepth.emplace_back();
  std::vector<PendingNotify>& pending = _pendingByDepth[static_cast<std::size_t>(_changeDepth)];
  ++_changeDepth;
  pending.clear();
  // Every group is brought up to date before any of them notifies. A group nobody listens
  // to now has nothing to announce, also to a handler it gains before its turn (rule 10).
  for (std::size_t i = 0; i < groups.size(); ++i) {
    Group::Change change = groups[i]->HandleEntitySilently(entity);
    if (change != Group::Change::None && groups[i]->IsObserved())
      pending.push_back({groups[i], change, groups[i]->Epoch(entity)});
  }
  for (std::size_t i = 0; i < pending.size(); ++i) {
    // A handler called before this group's turn changed its membership of the entity and
    // has announced that already; this announcement would no longer be true.
    if (pending[i].group->Epoch(entity) != pending[i].epoch) continue;
    pending[i].group->Notify(pending[i].change, entity, index, component);
  }
  --_changeDepth;
}

void Context::OnDestroyEntity(Entity& entity) {
  const auto slot = static_cast<std::size_t>(entity._slot);
  _entities[static_cast<std::size_t>(_entityPosition[slot])] = nullptr;
  _entityPosition[slot] = -1;
  --_count;
  // Trimming holes at the end moves no entity, so the stored positions stay right.
  while (!_entities.empty() && _entities.back() == nullptr)
    _entities.pop_back();
  // With 10 places and 4 enabled entities, 10 > 8 and the list shrinks to 4. With 5 enabled it
  // stays, so the cost of a walk is spread over many destructions.
  if (_entities.size() > 2 * static_cast<std::size_t>(_count)) [[unlikely]]
    CompactEntities();

  entity._isEnabled = false;
  // Removed while disabled, lowest index first: groups drop the entity and notify, but
  // nothing may add to it, so the mask only loses the bit taken here.
  while (entity._mask != 0) {
    // Takes the lowest set bit: a mask of binary 10100 gives index 2, then 4.
    const int i = std::countr_zero(entity._mask);
    IComponent* previous = entity._components[static_cast<std::size_t>(i)];
    entity._components[static_cast<std::size_t>(i)] = nullptr;
    entity._mask &= ~(uint64_t{1} << i);
    OnComponentAddedOrRemoved(entity, i, previous);
    PushBack(_componentPools[static_cast<std::size_t>(i)], previous);
  }
  entity.OnDestroyed.Raise(entity);
  // The object may be handed out again, and handlers of its former life must not hear of the next
  // one.
  entity.OnDestroyed.Clear();

  if (entity._countedHolds == 1 && entity._owners.empty()) {
    // The context is the last holder: the entity can be reused at once.
    entity._countedHolds = 0;
    PushBack(_reusable, &entity);
    return;
  }
  // Listed before the context's hold ends, so that the release that turns out to be the last finds
  // its position.
  _retainedPosition[slot] = static_cast<int>(_retained.size());
  _retained.push_back(&entity);
  entity.ReleaseCounted();  // the context's hold; the last holder's release recycles it
}

void Context::CompactEntities() {
  std::size_t kept = 0;
  for (Entity* e : _entities) {
    if (e == nullptr) continue;
    // Entities only move towards the front, so writing in place overwrites nothing still to be
    // read. From two holes followed by one entity, that entity's position goes from 2 to 0.
    _entityPosition[static_cast<std::size_t>(e->_slot)] = static_cast<int>(kept);
    _entities[kept++] = e;
  }
  _entities.resize(kept);
}

void Context::OnEntityReleased(Entity& entity) {
  if (entity._isEnabled) return;
  int& position = _retainedPosition[static_cast<std::size_t>(entity._slot)];
  if (position >= 0) {
    Entity* last = _retained.back();
    // The last entry fills the gap: releasing A from A, B, C leaves C, B. If the entity is itself
    // the last, it is written over itself, and setting its position to -1 afterwards still marks
    // it as gone.
    _retained[static_cast<std::size_t>(position)] = last;
    _retainedPosition[static_cast<std::size_t>(last->_slot)] = position;
    _retained.pop_back();
    position = -1;
  }
  _reusable.push_back(&entity);
}

IComponent* Context::Own(IComponent* component) {
  // Ownership stays here for the life of the context; the pools and entity slots pass around plain
  // pointers to the same objects.
  _ownedComponents.emplace_back(component);
  return component;
}

}  // namespace kolo::ecs
