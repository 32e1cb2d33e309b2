#pragma once

#include <memory>
#include <vector>

namespace kolo::ecs {

class Entity;

/// Base of every system. A system takes part in each phase whose interface it
/// implements.
class ISystem {
 public:
  virtual ~ISystem() = default;
};

class IInitializeSystem : public virtual ISystem {
 public:
  virtual void Initialize() = 0;
};

class IExecuteSystem : public virtual ISystem {
 public:
  virtual void Execute() = 0;
  /// A list whose emptiness proves that Execute has nothing to do (a reactive system's
  /// collected entities, a trigger group's members), or nullptr. A list of systems skips
  /// the call while it is empty; so Execute must do nothing at all then.
  virtual const std::vector<Entity*>* IdleWhileEmpty() const { return nullptr; }
};

class ICleanupSystem : public virtual ISystem {
 public:
  virtual void Cleanup() = 0;
};

class ITearDownSystem : public virtual ISystem {
 public:
  virtual void TearDown() = 0;
};

/// A system whose work is collected from changes; deactivating stops the collecting.
class IReactiveSystem : public virtual IExecuteSystem {
 public:
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual void Clear() = 0;
};

/// An ordered list of systems, itself a system of all four phases. `Add` files a system
/// under each phase it takes part in, in order of adding; a nested list is filed under
/// all four. Each phase runs its systems in that order. Owns what it is given.
///
/// Execute and Cleanup, which run every step, walk the nested lists' systems in place:
/// the tree is flattened (order kept) on the first run after any list of it changed.
/// A system must not add systems to the tree while a phase of it runs.
class Systems : public IInitializeSystem,
                public IExecuteSystem,
                public ICleanupSystem,
                public ITearDownSystem {
 public:
  Systems() = default;
  Systems(const Systems&) = delete;
  Systems& operator=(const Systems&) = delete;

  Systems& Add(std::unique_ptr<ISystem> system);

  void Initialize() override;
  void Execute() override;
  void Cleanup() override;
  void TearDown() override;

  /// Reach every reactive system of this list and of nested lists.
  void ActivateReactiveSystems();
  void DeactivateReactiveSystems();
  void ClearReactiveSystems();

 private:
  void Invalidate();
  void Flatten();

  std::vector<std::unique_ptr<ISystem>> _owned;
  std::vector<IInitializeSystem*> _initialize;
  std::vector<IExecuteSystem*> _execute;
  std::vector<ICleanupSystem*> _cleanup;
  std::vector<ITearDownSystem*> _tearDown;
  std::vector<IReactiveSystem*> _reactive;  // in execute order
  std::vector<Systems*> _nested;
  Systems* _parent = nullptr;
  // Execute and Cleanup with every nested list replaced by its own systems.
  struct FlatExecute {
    IExecuteSystem* system;
    const std::vector<Entity*>* idleWhileEmpty;
  };
  std::vector<FlatExecute> _flatExecute;
  std::vector<ICleanupSystem*> _flatCleanup;
  bool _flat = false;
};

}  // namespace kolo::ecs
