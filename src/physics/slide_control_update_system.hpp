#pragma once

#include <vector>

#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Advances every ball's slide counter through 1, 2, 0, 1, 2, 0 ... (a ball without the
/// component starts at 1). The corner slide of the movement step needs 0, so it can
/// happen in one step out of three.
class SlideControlUpdateSystem final : public ecs::IExecuteSystem {
 public:
  /// Keeps the group of balls; the provider is not used.
  SlideControlUpdateSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  /// Replaces `SlideControl` on every ball.
  void Execute() override;
  /// Nothing to do while the group is empty.
  const ecs::WorkList* IdleWhileEmpty() const override { return &_group.work(); }

 private:
  ecs::Group& _group;
  std::vector<GameEntity*> _buffer;
};

}  // namespace kolo
