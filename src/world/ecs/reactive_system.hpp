#pragma once

#include <memory>
#include <span>
#include <vector>

#include "world/ecs/collector.hpp"
#include "world/ecs/systems.hpp"

namespace kolo::ecs {

/// Runs on the entities its collector gathered since its last run. Each execute keeps
/// the collected entities that pass `Filter`, empties the collector, and when any were
/// kept calls `Execute(entities)` with them; the kept entities are retained until that
/// call returns, so a handler that destroys one does not see it recycled mid-pass.
///
/// The collector is handed to the constructor (C++ cannot call a subclass override from
/// a base constructor); subclasses build it from their context in their initialiser.
class ReactiveSystem : public IReactiveSystem {
 public:
  explicit ReactiveSystem(std::unique_ptr<Collector> collector)
      : _collector(std::move(collector)) {}

  void Execute() override;
  void Activate() override { _collector->Activate(); }
  /// Stops collecting and empties the collector.
  void Deactivate() override { _collector->Deactivate(); }
  void Clear() override { _collector->ClearCollectedEntities(); }

 protected:
  virtual bool Filter(Entity& entity) = 0;
  virtual void Execute(std::span<Entity* const> entities) = 0;

 private:
  std::unique_ptr<Collector> _collector;
  std::vector<Entity*> _buffer;
};

}  // namespace kolo::ecs
