#pragma once

#include <vector>

#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Caps both velocity components to -150 .. 150 (`MAX_TOTAL_SPEED`) on every entity with
/// a velocity and a position. It runs before the movement step, so a speed that the
/// movement step itself sets beyond the cap stays until the next step's filter.
class LimitVelocityFilterSystem final : public ecs::IExecuteSystem {
 public:
  /// Keeps the group of all of `Velocity`, `Position`; the provider is not used.
  LimitVelocityFilterSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  /// Replaces `Velocity` with the capped values, also when nothing changed.
  void Execute() override;
  /// Nothing to do while the group is empty.
  const ecs::WorkList* IdleWhileEmpty() const override { return &_group.work(); }

 private:
  ecs::Group& _group;
  std::vector<GameEntity*> _buffer;
};

}  // namespace kolo
