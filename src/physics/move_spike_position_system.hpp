#pragma once

#include <vector>

#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Places every moving spike at the top-left pixel of its record's current offsets:
/// (top-left column x 12 + offset x, top-left row x 12 + offset y). Runs after
/// `MoveSpikeSystem`, so the ball's probes of the same step see this step's spikes.
class MoveSpikePositionSystem final : public ecs::IExecuteSystem {
 public:
  /// Keeps the group of entities with `MoveSpike`; the provider is not used.
  MoveSpikePositionSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  /// Replaces `Position` on every spike.
  void Execute() override;
  /// Nothing to do while the group is empty.
  const ecs::WorkList* IdleWhileEmpty() const override { return &_group.work(); }

 private:
  ecs::Group& _group;
  std::vector<GameEntity*> _buffer;
};

}  // namespace kolo
