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

/// Takes part in the initialise phase: run once, when a game is set up.
class IInitializeSystem : public virtual ISystem {
 public:
  /// Builds the system's starting state (the level set-up makes every entity here).
  virtual void Initialize() = 0;
};

/// Takes part in the execute phase: run once every step (and once at set-up).
class IExecuteSystem : public virtual ISystem {
 public:
  /// The system's work of one step. It may change any component and make or destroy
  /// entities; it must not add systems to the tree that runs it.
  virtual void Execute() = 0;
  /// A list whose emptiness proves that Execute has nothing to do (a reactive system's
  /// collected entities, a trigger group's members), or nullptr. A list of systems skips
  /// the call while it is empty; so Execute must do nothing at all then.
  virtual const std::vector<Entity*>* IdleWhileEmpty() const { return nullptr; }
};

/// Takes part in the cleanup phase: run every step after the whole execute phase.
class ICleanupSystem : public virtual ISystem {
 public:
  /// Ends the step (the input flags are cleared here).
  virtual void Cleanup() = 0;
};

/// Takes part in the tear-down phase: run once when the game ends.
class ITearDownSystem : public virtual ISystem {
 public:
  /// Lets go of what the system holds outside the context.
  virtual void TearDown() = 0;
};

/// A system whose work is collected from changes; deactivating stops the collecting.
class IReactiveSystem : public virtual IExecuteSystem {
 public:
  /// Collects again (what changed meanwhile is not collected).
  virtual void Activate() = 0;
  /// Stops collecting and drops what was collected.
  virtual void Deactivate() = 0;
  /// Drops what was collected; keeps collecting.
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

  /// Files `system` (not nullptr) under each phase it takes part in, after those already
  /// there, and owns it; returns this list. A list may be nested in one list only.
  Systems& Add(std::unique_ptr<ISystem> system);

  // Each phase: its systems in order of adding, a nested list's in place.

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
  // One system of the flattened execute phase, and its list of work (see IdleWhileEmpty).
  struct FlatExecute {
    // The system and its list of work, nullptr when it has none to show.
    IExecuteSystem* system;
    const std::vector<Entity*>* idleWhileEmpty;
  };
  std::vector<FlatExecute> _flatExecute;
  std::vector<ICleanupSystem*> _flatCleanup;
  bool _flat = false;
};

}  // namespace kolo::ecs
