#pragma once

#include <span>

#include "world/components.hpp"
#include "world/contexts.hpp"
#include "world/custom_reactive_system.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Takes a life and starts the pause after a death.
///
/// Triggered when an entity gains (or has replaced) `Death`; each triggered entity loses
/// one life (a missing `Life` counts as 0) and gets `CountdownAfterDeath` 30. Several
/// spike contacts before this system's turn cost one life, since the trigger is held once.
class DeathSystem final
    : public CustomReactiveSystem<GameEntity, TriggerAddCountDownAfterDeathSystemComponent> {
 public:
  /// Observes the group of `Death` of the game context; the provider is unused.
  DeathSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  using CustomReactiveSystem::Execute;

 protected:
  void Execute(std::span<GameEntity* const> entities) override;
};

}  // namespace kolo
