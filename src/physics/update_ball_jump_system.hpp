#pragma once

#include <vector>

#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Runs the jump bonus: while a ball's `JumpBonusTime.remain` is 1 or more, its jump
/// offset is held at -80 (+80 under the gravity bonus) unless its magnitude is already 80
/// or more, and the time counts down by one; the component is removed when it reaches 0.
/// A component with `remain` below 1 (restored from a saved game) is left untouched.
class UpdateBallJumpSystem final : public ecs::IExecuteSystem {
 public:
  /// Keeps the group of all of `Ball`, `JumpBonusTime`; the provider is not used.
  UpdateBallJumpSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  void Execute() override;
  /// Nothing to do while the group is empty.
  const ecs::WorkList* IdleWhileEmpty() const override { return &_group.work(); }

 private:
  ecs::Group& _group;
  std::vector<GameEntity*> _buffer;
};

}  // namespace kolo
