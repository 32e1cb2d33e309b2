/*
 * Counts down the pause of a dead ball and then either declares the game lost or puts the ball
 * back in play. Revive overwrites place, form and speed and drops the running bonuses. It takes no
 * life itself; the count read here is the one left after the death.
 */
#include "physics/after_death_system.hpp"

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "world/game_matcher.hpp"
#include "world/wrapping_int.hpp"

namespace kolo {

AfterDeathSystem::AfterDeathSystem(Contexts& contexts, IServiceProvider& /*serviceProvider*/)
    : _context(contexts.game()),
      _group(_context.GetGroup(GameMatcher::AllOf(
          {&GameMatcher::Ball(), &GameMatcher::Death(), &GameMatcher::CountdownAfterDeath()}))) {}

void AfterDeathSystem::Execute() {
  // Works on a copied list, since removing the countdown takes the ball out of the group during
  // the loop.
  _group.GetEntities(_buffer);
  for (GameEntity* ball : _buffer) {
    // A countdown of 2 becomes 1 in this step and ends the pause in the next.
    const int left = WrapSub(ball->countdownAfterDeath()->value, 1);
    if (left >= 1) {
      ball->ReplaceCountdownAfterDeath(left);
      continue;
    }
    ball->RemoveCountdownAfterDeath();
    const LifeComponent* life = ball->life();
    // A ball without a life component counts as having 0 lives.
    if ((life != nullptr ? life->value : 0) < 1) {
      ball->ReplaceGameOver(false);
      continue;
    }
    Revive(*ball);
  }
}

void AfterDeathSystem::Revive(GameEntity& ball) {
  constexpr int kTile = KoloConst::TILE_SIZE;
  int x = 0;
  int y = 0;
  BallForm form = BallForm::SmallBall;
  if (const RevivalDataComponent* revival = ball.revivalData()) {
    // Cells become top-left pixels: with 12-pixel tiles, cell 3 gives x = 36.
    x = WrapMul(revival->respawnCellX, kTile);
    y = WrapMul(revival->respawnCellY, kTile);
    form = revival->respawnBallForm;
  } else {
    const LevelData& level = *_context.map()->levelData;
    x = WrapMul(level.mStartCol, kTile);
    y = WrapMul(level.mStartRow, kTile);
    // Any start size other than ENLARGED_SIZE gives the small ball.
    form = level.mStartBallSize == KoloConst::ENLARGED_SIZE ? BallForm::LargeBall
                                                            : BallForm::SmallBall;
  }
  ball.ReplacePosition(x, y);
  ball.ReplaceBall(form);

  ball.RemoveDeath();
  ball.isGrounded(false);
  ball.isGravityBonus(false);
  ball.ReplaceVelocity(0, 0);

  // Jump offset, slide counter, score, rings and revival data carry over.
  if (ball.hasBallChangeForm()) ball.RemoveBallChangeForm();
  if (ball.hasSpeedBonusTime()) ball.RemoveSpeedBonusTime();
  if (ball.hasGravityBonusTime()) ball.RemoveGravityBonusTime();
  if (ball.hasJumpBonusTime()) ball.RemoveJumpBonusTime();
}

}  // namespace kolo
