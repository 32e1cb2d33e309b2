#pragma once

#include <vector>

#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Turns the step's four input flags of the context into the `Direction` bits of every
/// ball (up 8, down 4, right 2, left 1; 0 with nothing held), and clears the flags again in
/// the cleanup phase so that input has to be given anew for every step.
class MovementInputSystem final : public ecs::IExecuteSystem, public ecs::ICleanupSystem {
 public:
  /// Keeps the game context and the group of balls; the provider is not used.
  MovementInputSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  /// Replaces `Direction` on every ball, also when the bits are unchanged.
  void Execute() override;
  /// Nothing to do while the group is empty.
  const ecs::WorkList* IdleWhileEmpty() const override { return &_group.work(); }
  /// Clears the input flags up, down, right, left, in that order.
  void Cleanup() override;

 private:
  GameContext& _context;
  ecs::Group& _group;
  std::vector<GameEntity*> _buffer;
};

}  // namespace kolo
