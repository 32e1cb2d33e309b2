/*
 * Builds a saved-game record from the live entities of a running level. The ball is copied first;
 * if it is dead, its place, form, speed and bonuses are then overwritten with the state it will
 * revive in. After that the ids of the taken rings, lives and revival points are gathered from
 * their groups, and the records of the moving spikes are copied. The result is all or nothing: a
 * missing ball, a lost level or a standard exception gives nullopt, never a half-filled record.
 */
#include "flow/game_snapshot.hpp"

#include <exception>
#include <vector>

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "physics/wrapping_int.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

namespace {

// Form and position are read without a test, so the caller must pass a ball that has both. The
// other components are optional, and an absent one is stored as 0: a ball with no jump bonus
// running gets jumpBonusRemain 0.
void FillBall(const GameEntity& ball, GameSaveData& data) {
  data.ballForm = ball.ball()->value;
  data.life = ball.hasLife() ? ball.life()->value : 0;
  data.score = ball.hasScore() ? ball.score()->value : 0;
  data.ballPositionX = ball.position()->x;
  data.ballPositionY = ball.position()->y;
  data.ballSpeedX = ball.hasVelocity() ? ball.velocity()->x : 0;
  data.ballSpeedY = ball.hasVelocity() ? ball.velocity()->y : 0;
  data.gravityBonusRemain = ball.hasGravityBonusTime() ? ball.gravityBonusTime()->remain : 0;
  data.jumpBonusRemain = ball.hasJumpBonusTime() ? ball.jumpBonusTime()->remain : 0;
  data.speedBonusRemain = ball.hasSpeedBonusTime() ? ball.speedBonusTime()->remain : 0;
  data.collectedRing = ball.hasRingCollected() ? ball.ringCollected()->value : 0;
  data.hasRespawnData = ball.hasRevivalData();
  // Without revival data the three respawn fields keep their defaults, so a reader must look at
  // hasRespawnData before using them.
  if (data.hasRespawnData) {
    data.checkpointRespawnCellX = ball.revivalData()->respawnCellX;
    data.checkpointRespawnCellY = ball.revivalData()->respawnCellY;
    data.checkPointRespawnBallForm = ball.revivalData()->respawnBallForm;
  }
}

/// The ball as the pause after its death will revive it (see the header).
void PlaceAsRevived(const GameEntity& ball, const GameContext& context, GameSaveData& data) {
  // Cells count whole tiles while ball positions count finer units, hence the factor: cell 3
  // becomes 3 * TILE_SIZE.
  constexpr int kTile = KoloConst::TILE_SIZE;
  // A revival point that was reached takes precedence over the level's start.
  if (const RevivalDataComponent* revival = ball.revivalData()) {
    data.ballPositionX = WrapMul(revival->respawnCellX, kTile);
    data.ballPositionY = WrapMul(revival->respawnCellY, kTile);
    data.ballForm = revival->respawnBallForm;
  } else {
    const LevelData& level = *context.map()->levelData;
    data.ballPositionX = WrapMul(level.mStartCol, kTile);
    data.ballPositionY = WrapMul(level.mStartRow, kTile);
    // Any start size other than ENLARGED_SIZE gives the small ball.
    data.ballForm = level.mStartBallSize == KoloConst::ENLARGED_SIZE ? BallForm::LargeBall
                                                                     : BallForm::SmallBall;
  }
  // Life, score, the ring count and the respawn fields stay as FillBall wrote them; only motion
  // and bonuses are lost by dying.
  data.ballSpeedX = 0;
  data.ballSpeedY = 0;
  data.gravityBonusRemain = 0;
  data.jumpBonusRemain = 0;
  data.speedBonusRemain = 0;
}

/// Grid ids of the entities of `matcher` (which includes GridId) that `collected` says
/// were taken, in group order.
template <class Collected>
std::vector<int> CollectedIds(GameContext& context, const ecs::Matcher& matcher,
                              Collected collected) {
  std::vector<GameEntity*> entities;
  context.GetGroup(matcher).GetEntities(entities);
  std::vector<int> ids;
  for (const GameEntity* entity : entities) {
    if (collected(*entity)) ids.push_back(entity->gridId()->value);
  }
  return ids;
}

}  // namespace

std::optional<KoloSaveData> BuildGameSnapshot(GameContext& context, int level, int carriedScore) {
  try {
    const GameEntity* ball = context.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
    if (ball == nullptr || !ball->hasPosition()) return std::nullopt;
    GameSaveData data;
    data.valid = true;
    FillBall(*ball, data);
    if (ball->hasDeath()) {
      // The life for this death is already taken, so 1 still allows a revival and 0 means the
      // level is lost. A ball without a life component was stored as 0 and ends here too.
      if (data.life < 1) return std::nullopt;
      // Must come after FillBall, which would otherwise put the place and speed of the death back.
      PlaceAsRevived(*ball, context, data);
    }
    data.ringCollecteds =
        CollectedIds(context, GameMatcher::AllOf({&GameMatcher::Ring(), &GameMatcher::GridId()}),
                     [](const GameEntity& e) { return e.ring()->collected; });
    data.lifeCollecteds = CollectedIds(
        context, GameMatcher::AllOf({&GameMatcher::LifePickup(), &GameMatcher::GridId()}),
        [](const GameEntity& e) { return e.lifePickup()->collected; });
    data.checkPointCollecteds = CollectedIds(
        context, GameMatcher::AllOf({&GameMatcher::RevivalPoint(), &GameMatcher::GridId()}),
        [](const GameEntity& e) { return e.revivalPoint()->collected; });
    std::vector<GameEntity*> spikes;
    context.GetGroup(GameMatcher::MoveSpike()).GetEntities(spikes);
    std::vector<MoveSpikeData> spikeDatas;
    for (const GameEntity* spike : spikes) {
      // The record is copied by value, so the snapshot stays fixed while the spike moves on. A
      // spike without a record is left out.
      if (spike->moveSpike()->data != nullptr) spikeDatas.push_back(*spike->moveSpike()->data);
    }
    data.moveSpikeDatas = std::move(spikeDatas);
    return KoloSaveData{level, carriedScore, std::move(data)};
  } catch (const std::exception&) {
    // A snapshot that cannot be built is no snapshot: the caller writes nothing.
    return std::nullopt;
  }
}

}  // namespace kolo
