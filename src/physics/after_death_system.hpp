#pragma once

#include <vector>

#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Runs the pause after a death and ends it.
///
/// For each entity with all of `Ball`, `Death`, `CountdownAfterDeath`: the countdown
/// falls by one; when it would fall below 1 it is removed and either the game is lost
/// (`GameOver` with `passed` false, the ball stays dead, when no life is left) or the ball
/// revives: at its `RevivalData` cell and form, or at the level's start cell and start
/// form; `Death` removed, `isGrounded` and `isGravityBonus` cleared, velocity (0, 0), and
/// any pending form change and running bonus removed. Position and form are set without
/// a room search.
class AfterDeathSystem final : public ecs::IExecuteSystem {
 public:
  /// Keeps the game context (for the level record) and the group; provider unused.
  AfterDeathSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  void Execute() override;
  /// Nothing to do while the group is empty.
  const ecs::WorkList* IdleWhileEmpty() const override { return &_group.work(); }

 private:
  void Revive(GameEntity& ball);

  GameContext& _context;
  ecs::Group& _group;
  std::vector<GameEntity*> _buffer;
};

}  // namespace kolo
