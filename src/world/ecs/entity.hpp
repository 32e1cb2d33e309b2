#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/callback_list.hpp"
#include "world/ecs/component.hpp"

namespace kolo::ecs {

class Context;
class Group;

/// An identity with one component slot per component index of its context.
///
/// Entities are made and recycled by their context: `Context::CreateEntity` hands out an
/// enabled, empty entity (possibly a destroyed one reused). Every change notifies the
/// context synchronously, which brings groups up to date before the call returns.
///
/// Holders (collectors, reactive systems, entity indices, the context itself) retain an
/// entity while they refer to it; a destroyed entity is recycled only once no holder
/// retains it. Each holder may retain an entity once (safe mode): retaining twice or
/// releasing without retaining throws. The entity records its holders by name, except
/// those whose own records already prove that they hold it once (the context, a
/// collector, a reactive system's pass), which it only counts.
class Entity {
 public:
  /// Made by a context's factory only; an entity used before its context has taken it in
  /// has no slots to fill.
  Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity() = default;

  /// Its number in creation order, counted by its context from the context's start value
  /// (reset by Context::ResetCreationIndex); a recycled entity gets a new one.
  int creationIndex() const { return _creationIndex; }
  /// True from creation until Destroy; a destroyed entity takes no component.
  bool isEnabled() const { return _isEnabled; }
  /// Number of slots: the context's number of component kinds (at most kMaxComponents).
  int totalComponents() const { return _totalComponents; }
  /// Bit i is set while slot i is filled.
  uint64_t componentMask() const { return _mask; }

  // Component slots. `index` must lie in [0, totalComponents()): no call checks it.
  // Every change below is announced to the groups before the call returns (see Context
  // for the order), and a handler may change the entity again from inside it.

  /// Fills an empty slot with `component`, which must not be nullptr, must be of the
  /// slot's type, and must be owned by the context (CreateComponent) or outlive it. Throws
  /// EntityAlreadyHasComponentException when the slot is filled and
  /// EntityIsNotEnabledException on a destroyed entity; either way nothing changes.
  inline void AddComponent(int index, IComponent* component);  // defined in context.hpp
  /// Empties a filled slot; the component object goes back to the index's pool once the
  /// groups have announced the removal (their handlers see it). Throws
  /// EntityDoesNotHaveComponentException when the slot is empty and
  /// EntityIsNotEnabledException on a destroyed entity.
  inline void RemoveComponent(int index);  // defined in context.hpp
  /// Replaces the slot's component, or adds it when the slot is empty. Replacing always
  /// notifies, even with an equal or the same object; nullptr removes a present one (and
  /// does nothing on an empty slot). The previous object goes back to the pool unless it
  /// is `component` itself. Throws EntityIsNotEnabledException on a destroyed entity.
  /// (Defined in group.hpp: the common case, a present component replaced, runs inline.)
  inline void ReplaceComponent(int index, IComponent* component);

  /// The component in a filled slot; throws EntityDoesNotHaveComponentException otherwise.
  /// The object is the context's: it may be reused once the slot changes again.
  IComponent* GetComponent(int index) const;
  /// The component in the slot, or nullptr; never throws.
  IComponent* TryGetComponent(int index) const { return _components[index]; }
  /// The present component of slot `index` when replacing it would tell no one (no group
  /// naming the index has a handler), so that a replace may write its fields in place;
  /// nullptr when the slot is empty, the entity destroyed, or a group would be told.
  IComponent* ReplaceInPlace(int index) const {
    // The slot is filled and no group with a handler names it: one test of the bits.
    const uint64_t quiet = _mask & ~*_observedIndices;
    if (!_isEnabled || (quiet & (uint64_t{1} << index)) == 0) return nullptr;
    return _components[index];
  }
  /// The present component of slot `index` when only collectors hear of its replaces (or
  /// no one), so that a replace may write its fields in place and announce the same
  /// object again; nullptr when the slot is empty or the entity destroyed. Collectors read
  /// neither component of a notice, so what they are told is the same.
  IComponent* ReplaceTold(int index) const {
    const uint64_t told = _mask & *_collectorIndices;
    if (!_isEnabled || (told & (uint64_t{1} << index)) == 0) return nullptr;
    return _components[index];
  }
  /// True while slot `index` is filled.
  bool HasComponent(int index) const { return (_mask & (uint64_t{1} << index)) != 0; }

  /// Recycled component objects of a slot index (shared by all entities of the context).
  std::vector<IComponent*>& GetComponentPool(int index) const { return _pools[index]; }
  /// A component object for slot `index`: one from the index's pool when there is one
  /// (its fields hold what they last held: the caller assigns every one), else a new T
  /// owned by the context. T must be the slot's component type; nothing checks it. Adds
  /// nothing to the entity.
  template <class T>
  T* CreateComponent(int index);

  /// Disables the entity, removes all its components lowest index first (each announced;
  /// nothing may add to it meanwhile: it is disabled), then raises `OnDestroyed` and drops
  /// its handlers. The entity object stays valid while any holder retains it and is
  /// reused by a later CreateEntityBase once none does. Throws
  /// EntityIsNotEnabledException when already destroyed.
  inline void Destroy();  // defined in context.hpp

  /// Raised once, after the entity has been destroyed and has lost its components, with
  /// the entity; its handlers are dropped then. A handler must not re-enable or refill the
  /// entity (it is disabled: adding throws).
  CallbackList<Entity&> OnDestroyed;

  /// Every holder: those recorded by name and those counted.
  int retainCount() const { return static_cast<int>(_owners.size()) + _countedHolds; }
  /// Records `owner` as a holder, so a destroyed entity is not reused while it refers to
  /// it. Throws EntityIsAlreadyRetainedByOwnerException when `owner` retains it already.
  void Retain(const void* owner) {
    if (IsRetainedBy(owner)) ThrowRetainedTwice();
    _owners.push_back(owner);
  }
  /// Ends `owner`'s hold; the last hold of a destroyed entity to end makes it reusable.
  /// Throws EntityIsNotRetainedByOwnerException when `owner` does not retain it.
  void Release(const void* owner) {
    const std::size_t at = FindOwner(owner);
    if (at == kNoOwner) ThrowNotRetained();
    _owners[at] = _owners.back();
    _owners.pop_back();
    if (_owners.empty() && _countedHolds == 0) Recycle();
  }
  /// A hold by a holder whose own records prove that it holds the entity once (a
  /// collector's member table, a pass over a snapshot of distinct entities): counted, not
  /// recorded, so `IsRetainedBy` does not name it. Each must be ended by ReleaseCounted.
  void RetainCounted() { ++_countedHolds; }
  void ReleaseCounted() {
    if (--_countedHolds == 0 && _owners.empty()) Recycle();
  }
  /// Hands `owner`'s hold to `newOwner` in one go, as Release then Retain would, without
  /// the entity being recycled in between. Throws as those two would.
  void TransferRetain(const void* owner, const void* newOwner) {
    if (IsRetainedBy(newOwner)) ThrowRetainedTwice();
    const std::size_t at = FindOwner(owner);
    if (at == kNoOwner) ThrowNotRetained();
    _owners[at] = newOwner;
  }
  /// True while `owner` holds the entity by name (Retain); counted holds are not named.
  bool IsRetainedBy(const void* owner) const { return FindOwner(owner) != kNoOwner; }

 private:
  static constexpr std::size_t kNoOwner = ~std::size_t{0};
  /// Where `owner` stands among the holders, searched from the newest: the holder that
  /// lets go is most often the one that took hold last (a collector, a system's pass).
  std::size_t FindOwner(const void* owner) const {
    for (std::size_t i = _owners.size(); i-- > 0;)
      if (_owners[i] == owner) return i;
    return kNoOwner;
  }

  friend class Context;
  friend class Group;
  friend class Collector;
  friend class CollectedEntities;

  IComponent* NewComponent(int index, IComponent* fresh);
  /// ReplaceComponent when the slot is empty, the replacement is nullptr or the entity is
  /// destroyed.
  void ReplaceSlow(int index, IComponent* component);
  /// The errors of AddComponent (destroyed entity, filled slot) and RemoveComponent
  /// (destroyed entity, empty slot).
  [[noreturn]] void ThrowOnAdd(int index) const;
  [[noreturn]] void ThrowOnRemove(int index) const;
  [[noreturn]] void ThrowDestroyedTwice() const;
  [[noreturn]] void ThrowRetainedTwice() const;
  [[noreturn]] void ThrowNotRetained() const;
  void Recycle();
  void ThrowIfDisabled(const char* what, int index) const {
    if (!_isEnabled) [[unlikely]]
      ThrowDisabled(what, index);
  }
  [[noreturn]] void ThrowDisabled(const char* what, int index) const;
  const char* ComponentName(int index) const;

  Context* _context = nullptr;
  std::vector<IComponent*>* _pools = nullptr;      // the context's pools, by component index
  std::vector<Group*>* _observedGroups = nullptr;  // by index: the groups naming it that
                                                   // have a handler (the context's lists)
  const uint64_t* _observedIndices = nullptr;      // bit i: _observedGroups[i] is not empty
  const uint64_t* _collectorIndices = nullptr;     // bit i: only collectors hear of slot i
  int _slot = -1;  // fixed position of this object in its context, for membership tables
  int _creationIndex = 0;
  int _totalComponents = 0;
  bool _isEnabled = false;
  uint64_t _mask = 0;
  std::array<IComponent*, kMaxComponents> _components{};
  std::vector<const void*> _owners;  // holders recorded by name
  int _countedHolds = 0;             // holders only counted (see RetainCounted)
};

// Out of the class only for its length; see the declaration.
template <class T>
T* Entity::CreateComponent(int index) {
  std::vector<IComponent*>& pool = GetComponentPool(index);
  if (!pool.empty()) {
    IComponent* recycled = pool.back();
    pool.pop_back();
    return static_cast<T*>(recycled);
  }
  return static_cast<T*>(NewComponent(index, new T()));
}

}  // namespace kolo::ecs
