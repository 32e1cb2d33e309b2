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
  std::string name;
  std::vector<std::string> componentNames;
  std::vector<std::type_index> componentTypes;
};

/// Something that indexes entities by a key and is found again by its name.
class IEntityIndex {
 public:
  virtual ~IEntityIndex() = default;
  virtual const std::string& name() const = 0;
};

/// Owns entities, their component objects, groups and entity indices.
///
/// Changes of components reach groups like this: an addition or removal first brings
/// every group concerned up to date, then each of them notifies; a replace makes each
/// group holding the entity notify removed (old component) then added (new one).
/// Notifications are synchronous and may change components again (re-entrant).
class Context {
 public:
  using EntityFactory = std::function<std::unique_ptr<Entity>()>;

  Context(int totalComponents, int startCreationIndex, ContextInfo info, EntityFactory factory);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  virtual ~Context();

  int totalComponents() const { return _totalComponents; }
  const ContextInfo& contextInfo() const { return _info; }

  /// An enabled entity with every slot empty, retained by the context.
  Entity* CreateEntityBase();
  bool HasEntity(const Entity& entity) const;
  /// Number of enabled entities.
  int count() const { return _count; }

  /// Destroys every entity; those still retained by a holder are recycled when released.
  void DestroyAllEntities();
  void ResetCreationIndex() { _creationIndex = _startCreationIndex; }
  /// Destroys every entity and starts the creation numbering again.
  void Reset();

  /// The group of the matcher, made on first request and filled with the present
  /// matching entities.
  Group& GetGroup(const Matcher& matcher);

  /// Throws ContextException when an index of that name exists.
  void AddEntityIndex(std::unique_ptr<IEntityIndex> index);
  /// nullptr when there is none of that name.
  IEntityIndex* GetEntityIndex(std::string_view name) const;

  std::vector<IComponent*>& componentPool(int index) { return _componentPools[index]; }

  int retainedEntitiesCount() const { return static_cast<int>(_retained.size()); }
  int reusableEntitiesCount() const { return static_cast<int>(_reusable.size()); }

 private:
  friend class Entity;

  void OnComponentAddedOrRemoved(Entity& entity, int index, IComponent* component);
  void OnComponentReplaced(Entity& entity, int index, IComponent* previous,
                           IComponent* replacement) {
    for (Group* group : _groupsForIndex[static_cast<std::size_t>(index)])
      group->UpdateEntity(entity, index, previous, replacement);
  }
  void OnDestroyEntity(Entity& entity);
  void OnEntityReleased(Entity& entity);
  IComponent* Own(IComponent* component);

  struct MatcherKey {
    uint64_t allOf, anyOf, noneOf;
    bool operator==(const MatcherKey&) const = default;
  };
  struct MatcherKeyHash {
    std::size_t operator()(const MatcherKey& k) const {
      return std::hash<uint64_t>{}(k.allOf * 0x9E3779B97F4A7C15ull ^
                                   k.anyOf * 0xC2B2AE3D27D4EB4Full ^ k.noneOf);
    }
  };

  struct PendingNotify {
    Group* group;
    Group::Change change;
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
  std::unordered_map<MatcherKey, Group*, MatcherKeyHash> _groupByMatcher;
  std::vector<std::vector<Group*>> _groupsForIndex;
  std::vector<std::unique_ptr<IEntityIndex>> _entityIndices;

  // One buffer per nesting depth of component changes; a deque keeps outer ones in place.
  std::deque<std::vector<PendingNotify>> _pendingByDepth;
  int _changeDepth = 0;
};

}  // namespace kolo::ecs
