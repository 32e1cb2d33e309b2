/*
 * Recomputes the ring total whenever the observed group triggers, and opens the exit once that
 * total is high enough. The sum is built anew on each run, so no running count has to be kept in
 * step with the components.
 */
#include "physics/open_exit_point_when_collect_full_ring_system.hpp"

#include "level/level_data.hpp"
#include "world/game_matcher.hpp"
#include "world/wrapping_int.hpp"

namespace kolo {

OpenExitPointWhenCollectFullRingSystem::OpenExitPointWhenCollectFullRingSystem(
    Contexts& contexts, IServiceProvider& /*serviceProvider*/)
    : CustomReactiveSystem(contexts.game(), contexts.game().GetGroup(GameMatcher::RingCollected())),
      _gameContext(contexts.game()),
      _exitPointGroup(_gameContext.GetGroup(GameMatcher::ExitPoint())),
      _ringCollectorGroup(_gameContext.GetGroup(GameMatcher::RingCollected())) {}

// The triggering entities are ignored because the sum covers the whole group; several changes
// delivered together cannot be counted twice.
void OpenExitPointWhenCollectFullRingSystem::Execute(std::span<GameEntity* const> /*entities*/) {
  int collected = 0;
  for (ecs::Entity* entity : _ringCollectorGroup.entities()) {
    collected = WrapAdd(collected, static_cast<GameEntity*>(entity)->ringCollected()->value);
  }
  // With a total of 3, sums up to 2 stop here, while 3 or more go on.
  if (collected < _gameContext.map()->levelData->mTotalNumRings) return;
  if (GameEntity* exit = _exitPointGroup.GetSingleEntity<GameEntity>())
    exit->ReplaceExitPoint(true);
}

}  // namespace kolo
