#pragma once

#include <cstdint>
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

/// The entities of a context that satisfy one matcher, kept current as components
/// change. Members keep the order in which they entered. Made and owned by the context;
/// the same matcher always yields the same group.
class Group {
 public:
  explicit Group(const Matcher& matcher) : _matcher(matcher) {}
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  const Matcher& matcher() const { return _matcher; }
  int count() const { return static_cast<int>(_entities.size()); }
  bool ContainsEntity(const Entity& entity) const;

  /// Live view of the members; it changes as entities enter and leave, so take a
  /// snapshot (GetEntities) before changing components while walking it.
  std::span<Entity* const> entities() const { return _entities; }

  /// Snapshot of the members into the caller's buffer, which is cleared first.
  template <class T>
  void GetEntities(std::vector<T*>& buffer) const {
    buffer.clear();
    for (Entity* e : _entities)
      buffer.push_back(static_cast<T*>(e));
  }

  /// The only member, nullptr when empty; throws GroupSingleEntityException when several.
  template <class T = Entity>
  T* GetSingleEntity() const {
    return static_cast<T*>(SingleEntity());
  }

  GroupChanged OnEntityAdded;
  GroupChanged OnEntityRemoved;

  // Called by the context.
  enum class Change : uint8_t { None, Added, Removed };
  /// Adds or drops the entity to match its components, without notifying.
  Change HandleEntitySilently(Entity& entity);
  void Notify(Change change, Entity& entity, int index, IComponent* component);
  /// On a replace of a component the matcher names: removed then added, when a member.
  void UpdateEntity(Entity& entity, int index, IComponent* previous, IComponent* replacement);
  /// Adds a matching entity and notifies (used when the group is first made).
  void HandleEntity(Entity& entity);

 private:
  Entity* SingleEntity() const;
  bool AddSilently(Entity& entity);
  bool RemoveSilently(Entity& entity);

  Matcher _matcher;
  std::vector<Entity*> _entities;
  std::vector<uint8_t> _member;  // by entity slot
};

}  // namespace kolo::ecs
