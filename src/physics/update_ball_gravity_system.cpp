/*
 * Chooses each ball's gravity limit and acceleration from its form and from whether its centre
 * lies in water, then stores both in the mass component. A running gravity bonus is counted down
 * here and reverses the chosen pair. Velocity is written directly in one case only, a grounded
 * large ball in water.
 */
#include "physics/update_ball_gravity_system.hpp"

#include "level/kolo_const.hpp"
#include "physics/water_test.hpp"
#include "world/game_matcher.hpp"
#include "world/wrapping_int.hpp"

namespace kolo {

UpdateBallGravitySystem::UpdateBallGravitySystem(Contexts& contexts,
                                                 IServiceProvider& /*serviceProvider*/)
    : _context(contexts.game()),
      _group(_context.GetGroup(GameMatcher::AllOf(
          {&GameMatcher::Ball(), &GameMatcher::Mass(), &GameMatcher::Position()}))) {}

void UpdateBallGravitySystem::Execute() {
  _group.GetEntities(_buffer);
  for (GameEntity* ball : _buffer)
    UpdateBall(*ball);
}

void UpdateBallGravitySystem::UpdateBall(GameEntity& ball) {
  const bool large = ball.ball()->value == BallForm::LargeBall;
  const int half = large ? KoloConst::HALF_ENLARGED_SIZE : KoloConst::HALF_NORMAL_SIZE;
  const PositionComponent* position = ball.position();
  // The position is the top-left pixel, so half the size is added to reach the centre; a centre at
  // x = 26 falls in column 2 with 12-pixel cells.
  const int column = WrapAdd(position->x, half) / KoloConst::TILE_SIZE;
  const int row = WrapAdd(position->y, half) / KoloConst::TILE_SIZE;

  int maxGravity = 0;
  int accel = 0;
  if (IsWaterCell(*_context.map()->levelData, column, row)) {
    if (large) {
      maxGravity = KoloConst::UWATER_LARGE_MAX_GRAVITY;
      accel = KoloConst::LARGE_UWATER_GRAVITY_ACCELL;
      if (ball.isGrounded()) {
        const VelocityComponent* velocity = ball.velocity();
        // The horizontal speed is carried over, or 0 without a velocity; only the vertical part is
        // overwritten.
        ball.ReplaceVelocity(velocity != nullptr ? velocity->x : 0, -KoloConst::MIN_KOLO_SPEED);
      }
    } else {
      maxGravity = KoloConst::UWATER_MAX_GRAVITY;
      accel = KoloConst::UWATER_GRAVITY_ACCELL;
    }
  } else if (large) {
    maxGravity = KoloConst::LARGE_MAX_GRAVITY;
    accel = KoloConst::LARGE_GRAVITY_ACCELL;
  } else {
    maxGravity = KoloConst::NORMAL_MAX_GRAVITY;
    accel = KoloConst::NORMAL_GRAVITY_ACCELL;
  }

  // This must follow the choice above, because it negates whichever pair was picked, in water or
  // out of it.
  if (const GravityBonusTimeComponent* bonus = ball.gravityBonusTime()) {
    ball.isGravityBonus(true);
    // A count of 400 gives 399 steps of reversed gravity, with 399 down to 1 remaining; the next
    // step reaches 0 and ends the bonus.
    const int remain = WrapSub(bonus->remain, 1);
    ball.ReplaceGravityBonusTime(remain);
    if (remain >= 1) {
      maxGravity = -maxGravity;
      accel = -accel;
    } else {
      // The bonus ends in this step with the normal values, and a ball pressed against
      // the ceiling by it is no longer resting on anything.
      ball.isGravityBonus(false);
      ball.isGrounded(false);
      ball.RemoveGravityBonusTime();
    }
  }

  // The mass value itself is passed through unchanged.
  ball.ReplaceMass(ball.mass()->value, maxGravity, accel);
}

}  // namespace kolo
