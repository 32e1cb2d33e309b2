#pragma once

#include <span>
#include <vector>

#include "world/components.hpp"
#include "world/contexts.hpp"
#include "world/custom_reactive_system.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Opens the level's exit once the rings collected reach the level's total.
///
/// Triggered when an entity gains (or has replaced) `RingCollected`. The sum of
/// `RingCollected` over every entity that holds it is compared with `mTotalNumRings`; at
/// or above it the single exit entity, when there is one, gets `ExitPoint` open. Nothing
/// closes the exit again. A level whose ball never collects a ring is not opened here.
class OpenExitPointWhenCollectFullRingSystem final
    : public CustomReactiveSystem<GameEntity,
                                  TriggerOpenExitPointWhenCollectFullRingSystemComponent> {
 public:
  /// Observes the group of `RingCollected` of the game context; the provider is unused.
  OpenExitPointWhenCollectFullRingSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  using CustomReactiveSystem::Execute;

 protected:
  void Execute(std::span<GameEntity* const> entities) override;

 private:
  GameContext& _gameContext;
  ecs::Group& _exitPointGroup;
  ecs::Group& _ringCollectorGroup;
};

}  // namespace kolo
