#pragma once

#include <memory>
#include <vector>

namespace kolo::ecs {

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
  std::vector<std::unique_ptr<ISystem>> _owned;
  std::vector<IInitializeSystem*> _initialize;
  std::vector<IExecuteSystem*> _execute;
  std::vector<ICleanupSystem*> _cleanup;
  std::vector<ITearDownSystem*> _tearDown;
  std::vector<IReactiveSystem*> _reactive;  // in execute order
  std::vector<Systems*> _nested;
};

}  // namespace kolo::ecs
