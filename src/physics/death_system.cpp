/*
 * Charges one life to each entity handed over by the reactive base and restarts its countdown,
 * leaving Death itself in place.
 */
#include "physics/death_system.hpp"

#include "world/game_constants.hpp"
#include "world/game_matcher.hpp"
#include "world/wrapping_int.hpp"

namespace kolo {

DeathSystem::DeathSystem(Contexts& contexts, IServiceProvider& /*serviceProvider*/)
    : CustomReactiveSystem(contexts.game(), contexts.game().GetGroup(GameMatcher::Death())) {}

void DeathSystem::Execute(std::span<GameEntity* const> entities) {
  for (GameEntity* entity : entities) {
    const LifeComponent* life = entity->life();
    // The count has no floor at zero: 3 becomes 2, and a missing Life is stored as -1.
    entity->ReplaceLife(WrapSub(life != nullptr ? life->value : 0, 1));
    entity->ReplaceCountdownAfterDeath(GameConstants::CountdownAfterDeath);
  }
}

}  // namespace kolo
