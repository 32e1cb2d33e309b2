#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "world/ecs/component.hpp"
#include "world/ecs/signal.hpp"

namespace kolo::ecs {

class Context;

/// An identity with one component slot per component index of its context.
///
/// Entities are made and recycled by their context: `Context::CreateEntity` hands out an
/// enabled, empty entity (possibly a destroyed one reused). Every change notifies the
/// context synchronously, which brings groups up to date before the call returns.
///
/// Holders (collectors, reactive systems, entity indices, the context itself) retain an
/// entity while they refer to it; a destroyed entity is recycled only once no holder
/// retains it. Each holder may retain an entity once (safe mode): retaining twice or
/// releasing without retaining throws.
class Entity {
 public:
  Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity() = default;

  int creationIndex() const { return _creationIndex; }
  bool isEnabled() const { return _isEnabled; }
  int totalComponents() const { return _totalComponents; }
  /// Bit i is set while slot i is filled.
  uint64_t componentMask() const { return _mask; }

  /// Fills an empty slot. Throws EntityAlreadyHasComponentException when it is filled and
  /// EntityIsNotEnabledException on a destroyed entity.
  void AddComponent(int index, IComponent* component);
  /// Empties a filled slot; the component object goes back to the index's pool. Throws
  /// EntityDoesNotHaveComponentException when the slot is empty.
  void RemoveComponent(int index);
  /// Replaces the slot's component, or adds it when the slot is empty. Replacing always
  /// notifies, even with an equal or the same object; nullptr removes a present one.
  void ReplaceComponent(int index, IComponent* component);

  /// The component in a filled slot; throws EntityDoesNotHaveComponentException otherwise.
  IComponent* GetComponent(int index) const;
  /// The component in the slot, or nullptr.
  IComponent* TryGetComponent(int index) const { return _components[index]; }
  bool HasComponent(int index) const { return (_mask & (uint64_t{1} << index)) != 0; }

  /// Recycled component objects of a slot index (shared by all entities of the context).
  std::vector<IComponent*>& GetComponentPool(int index) const { return _pools[index]; }
  /// A component object for slot `index`: one from the index's pool when there is one,
  /// else a new T owned by the context. T must be the slot's component type.
  template <class T>
  T* CreateComponent(int index);

  /// Disables the entity, removes all its components (with notifications), then tells
  /// the subscribers of `OnDestroyed`. Throws EntityIsNotEnabledException when already
  /// destroyed.
  void Destroy();

  /// Called after the entity has been destroyed and has lost its components. Its
  /// handlers are dropped once called.
  Signal<Entity&> OnDestroyed;

  int retainCount() const { return static_cast<int>(_owners.size()); }
  /// Throws EntityIsAlreadyRetainedByOwnerException when `owner` retains it already.
  void Retain(const void* owner) {
    if (IsRetainedBy(owner)) ThrowRetainedTwice();
    _owners.push_back(owner);
  }
  /// Retain for a holder whose own membership table already proves that it does not
  /// retain the entity yet (a collector): the safe-mode check is answered by that table.
  void RetainNew(const void* owner) { _owners.push_back(owner); }
  /// Throws EntityIsNotRetainedByOwnerException when `owner` does not retain it.
  void Release(const void* owner) {
    auto it = std::find(_owners.begin(), _owners.end(), owner);
    if (it == _owners.end()) ThrowNotRetained();
    *it = _owners.back();
    _owners.pop_back();
    if (_owners.empty()) Recycle();
  }
  /// Hands `owner`'s hold to `newOwner` in one go, as Release then Retain would, without
  /// the entity being recycled in between. Throws as those two would.
  void TransferRetain(const void* owner, const void* newOwner) {
    if (IsRetainedBy(newOwner)) ThrowRetainedTwice();
    TransferRetainNew(owner, newOwner);
  }
  /// TransferRetain for a `newOwner` whose own records already prove that it does not
  /// retain the entity yet (a reactive system taking over its collector's hold).
  void TransferRetainNew(const void* owner, const void* newOwner) {
    auto it = std::find(_owners.begin(), _owners.end(), owner);
    if (it == _owners.end()) ThrowNotRetained();
    *it = newOwner;
  }
  bool IsRetainedBy(const void* owner) const {
    return std::find(_owners.begin(), _owners.end(), owner) != _owners.end();
  }

 private:
  friend class Context;
  friend class Group;
  friend class Collector;

  IComponent* NewComponent(int index, IComponent* fresh);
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
  std::vector<IComponent*>* _pools = nullptr;  // the context's pools, by component index
  int _slot = -1;  // fixed position of this object in its context, for membership tables
  int _creationIndex = 0;
  int _totalComponents = 0;
  bool _isEnabled = false;
  uint64_t _mask = 0;
  std::array<IComponent*, kMaxComponents> _components{};
  std::vector<const void*> _owners;
};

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
