#pragma once

#include <vector>

#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Chooses each ball's gravity for its form and for the cell under its centre, and runs
/// the gravity bonus.
///
/// Per ball (all of `Ball`, `Mass`, `Position`; dead and finished balls included):
/// dry small 80/4, dry large 38/3, wet small 42/6, wet large -30/-2 as
/// (`maxGravityVelocity`, `gravityAccel`) in tenths of a pixel per step; a grounded large
/// ball in water gets the vertical speed -10 so it starts rising at once. While a
/// `GravityBonusTime` counts down both values are negated; the step in which it reaches 0
/// clears `isGravityBonus` and `isGrounded`, removes it and keeps the normal values.
/// `Mass` is replaced every step with its `value` kept.
class UpdateBallGravitySystem final : public ecs::IExecuteSystem {
 public:
  /// Keeps the game context (for the level record) and the group; provider unused.
  UpdateBallGravitySystem(Contexts& contexts, IServiceProvider& serviceProvider);

  void Execute() override;
  /// Nothing to do while the group is empty.
  const ecs::WorkList* IdleWhileEmpty() const override { return &_group.work(); }

 private:
  void UpdateBall(GameEntity& ball);

  GameContext& _context;
  ecs::Group& _group;
  std::vector<GameEntity*> _buffer;
};

}  // namespace kolo
