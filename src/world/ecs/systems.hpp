#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "world/ecs/work_list.hpp"

namespace kolo::ecs {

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
  /// the call while it is empty; so Execute must do nothing at all then. It must live as
  /// long as the system (a member's, or a group's of the context).
  virtual const WorkList* IdleWhileEmpty() const { return nullptr; }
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
/// A system must not add systems to the tree while a phase of it runs. Execute keeps a
/// bit for each system that may have work, set by the system's list of work when it
/// gains an entity (WorkList), and walks only those: a system with an empty list is not
/// even looked at. A system woken by an earlier one in the same pass runs in that pass.
class Systems : public IInitializeSystem,
                public IExecuteSystem,
                public ICleanupSystem,
                public ITearDownSystem {
 public:
  Systems() = default;
  Systems(const Systems&) = delete;
  Systems& operator=(const Systems&) = delete;
  /// Stops watching the systems' lists of work.
  ~Systems() override;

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
  friend class WorkList;
  void Invalidate();
  void Flatten();
  /// Sets up the bits of the flattened execute phase and watches their lists of work.
  void Watch();
  void Unwatch();
  /// `list` is being destroyed: its systems run from now on without asking it.
  void Forget(const WorkList* list);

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
    // The system, its list of work (nullptr when it has none to show) and the list's
    // entities, asked at the system's turn.
    IExecuteSystem* system;
    const WorkList* idleWhileEmpty;
    const std::vector<Entity*>* entities;
  };
  std::vector<FlatExecute> _flatExecute;
  std::vector<ICleanupSystem*> _flatCleanup;
  bool _flat = false;
  // By place in _flatExecute, 64 to a word: set while the system may have work (always,
  // for one without a list of work). Only while _watching.
  std::vector<uint64_t> _awake;
  std::vector<const WorkList*> _watched;  // each list of work that holds a bit of ours
  bool _watching = false;
};

}  // namespace kolo::ecs
