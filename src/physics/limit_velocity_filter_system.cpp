/*
 * Holds speed down one axis at a time, so a diagonal can still be faster than the cap: (200, -170)
 * becomes (150, -150).
 */
#include "physics/limit_velocity_filter_system.hpp"

#include <algorithm>

#include "level/kolo_const.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

LimitVelocityFilterSystem::LimitVelocityFilterSystem(Contexts& contexts,
                                                     IServiceProvider& /*serviceProvider*/)
    : _group(contexts.game().GetGroup(
          GameMatcher::AllOf({&GameMatcher::Velocity(), &GameMatcher::Position()}))) {}

void LimitVelocityFilterSystem::Execute() {
  constexpr int kMax = KoloConst::MAX_TOTAL_SPEED;
  // The loop replaces components, so it walks a copy of the member list.
  _group.GetEntities(_buffer);
  for (GameEntity* entity : _buffer) {
    const VelocityComponent* velocity = entity->velocity();
    const int x = std::clamp(velocity->x, -kMax, kMax);
    const int y = std::clamp(velocity->y, -kMax, kMax);
    // Both axes are read before this, since the replace may overwrite what velocity points to.
    entity->ReplaceVelocity(x, y);
  }
}

}  // namespace kolo
