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
  /// Runs on what `collector` (not nullptr, already collecting) gathers; owns it.
  explicit ReactiveSystem(std::unique_ptr<Collector> collector)
      : _collector(std::move(collector)) {}

  void Execute() override {
    ExecuteKept([this](Entity& e) { return Filter(e); });
  }
  /// Execute does nothing while nothing is collected; a subclass that overrides Execute
  /// must keep that true.
  const WorkList* IdleWhileEmpty() const override { return &_collector->work(); }
  void Activate() override { _collector->Activate(); }
  /// Stops collecting and empties the collector.
  void Deactivate() override { _collector->Deactivate(); }
  void Clear() override { _collector->ClearCollectedEntities(); }

 protected:
  /// Whether a collected entity is worked on in this pass (asked once, when the pass
  /// takes the collected entities); must not change components.
  virtual bool Filter(Entity& entity) = 0;
  /// The work on the kept entities, in collection order. They stay retained until it
  /// returns, but an earlier one's work may have changed or destroyed a later one: ask
  /// again before using it. What it changes is collected for the next pass.
  virtual void Execute(std::span<Entity* const> entities) = 0;

  /// The pass of Execute() with `keep` in place of Filter; a subclass whose Filter is final
  /// hands it in so that the filter is called directly.
  template <class Keep>
  void ExecuteKept(Keep keep) {
    const int count = _collector->count();
    if (count == 0) return;
    // The collector's hold on each kept entity passes to this system for the pass.
    if (count == 1) {
      // Most passes have one entity: it needs no buffer.
      struct ReleaseOnExit {
        Entity* entity;
        ~ReleaseOnExit() { entity->ReleaseCounted(); }
      } only{_collector->TakeOnlyEntity()};
      if (keep(*only.entity)) Execute(std::span<Entity* const>(&only.entity, 1));
      return;
    }
    _collector->TakeCollectedEntities(keep, _buffer);
    if (_buffer.empty()) return;
    struct ReleaseOnExit {
      ReactiveSystem* self;
      ~ReleaseOnExit() {
        for (Entity* e : self->_buffer)
          e->ReleaseCounted();
        self->_buffer.clear();
      }
    } release{this};
    Execute(std::span<Entity* const>(_buffer));
  }

 private:
  std::unique_ptr<Collector> _collector;
  std::vector<Entity*> _buffer;
};

}  // namespace kolo::ecs
