/*
 * Steps the jump bonus for each ball in the group: first the jump offset is settled, then the
 * remaining time is lowered or its component removed.
 */
#include "physics/update_ball_jump_system.hpp"

#include "level/kolo_const.hpp"
#include "world/game_matcher.hpp"
#include "world/wrapping_int.hpp"

namespace kolo {

UpdateBallJumpSystem::UpdateBallJumpSystem(Contexts& contexts,
                                           IServiceProvider& /*serviceProvider*/)
    : _group(contexts.game().GetGroup(
          GameMatcher::AllOf({&GameMatcher::Ball(), &GameMatcher::JumpBonusTime()}))) {}

void UpdateBallJumpSystem::Execute() {
  constexpr int kStrength = KoloConst::JUMP_BONUS_STRENGTH;
  // Loops over the list in _buffer, because removing JumpBonusTime below takes the ball out of the
  // group.
  _group.GetEntities(_buffer);
  for (GameEntity* ball : _buffer) {
    const int remain = ball->jumpBonusTime()->remain;
    if (remain < 1) continue;
    const JumpOffsetComponent* offset = ball->jumpOffset();
    int jo = offset != nullptr ? offset->value : 0;
    // An offset grown past the bonus by rubber landings is kept.
    if (Magnitude(jo) < static_cast<uint32_t>(-kStrength))
      jo = ball->isGravityBonus() ? -kStrength : kStrength;
    ball->ReplaceJumpOffset(jo);
    // With remain 1 the offset is still set in this step, then the component goes; the offset
    // itself stays.
    if (remain - 1 >= 1) {
      ball->ReplaceJumpBonusTime(remain - 1);
    } else {
      ball->RemoveJumpBonusTime();
    }
  }
}

}  // namespace kolo
