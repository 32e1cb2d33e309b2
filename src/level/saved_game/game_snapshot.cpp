/*
 * Turns the running game's ball, pickups and spikes into a save record, and puts such a record
 * back onto a freshly built world. Building starts from the ball entity, moves a dying ball to
 * where it will revive, then gathers the grid ids of taken pickups and copies of the spike
 * records. Before a restore, the selection step rejects a record whose ball or checkpoint does not
 * fit the map; the restore does not repeat that check. Restoring creates no entities: it finds
 * existing ones by grid id or spike id, so the level must be built first.
 */
#include "level/saved_game/game_snapshot.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "level/kolo_const.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"
#include "world/wrapping_int.hpp"

namespace kolo {

namespace {

// Needs a ball with a position, which BuildGameSnapshot checks. Other missing components are saved
// as 0. The checkpoint fields are written just when the ball has revival data, so readers must
// look at `hasRespawnData` first.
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
  if (data.hasRespawnData) {
    data.checkpointRespawnCellX = ball.revivalData()->respawnCellX;
    data.checkpointRespawnCellY = ball.revivalData()->respawnCellY;
    data.checkPointRespawnBallForm = ball.revivalData()->respawnBallForm;
  }
}

/// The ball as the pause after its death will revive it (see the header).
void PlaceAsRevived(const GameEntity& ball, const GameContext& context, GameSaveData& data) {
  // Runs after FillBall and overwrites place, form, speed and bonuses; life, score and rings stay
  // as read. Cells become pixels of the top-left corner: a checkpoint at cell (5, 3) gives
  // position (60, 36).
  constexpr int kTile = KoloConst::TILE_SIZE;
  if (const RevivalDataComponent* revival = ball.revivalData()) {
    data.ballPositionX = WrapMul(revival->respawnCellX, kTile);
    data.ballPositionY = WrapMul(revival->respawnCellY, kTile);
    data.ballForm = revival->respawnBallForm;
  } else {
    // No checkpoint was reached, so the ball returns to the level's start cell and start size.
    // This reads the level through the context's map, which must exist.
    const LevelData& level = *context.map()->levelData;
    data.ballPositionX = WrapMul(level.mStartCol, kTile);
    data.ballPositionY = WrapMul(level.mStartRow, kTile);
    data.ballForm = level.mStartBallSize == KoloConst::ENLARGED_SIZE ? BallForm::LargeBall
                                                                     : BallForm::SmallBall;
  }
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

// A BallForm can carry a number that names neither form, so the value is compared rather than
// trusted to the type.
bool IsBallForm(BallForm form) {
  const int value = static_cast<int>(form);
  return value == static_cast<int>(BallForm::SmallBall) ||
         value == static_cast<int>(BallForm::LargeBall);
}

/// Whether a ball with top-left (x, y) has its centre cell inside the map for both sizes:
/// a form change in place keeps the top-left, so either size can stand there.
bool CentreCellInside(int64_t x, int64_t y, const LevelData& level) {
  // The 64-bit parameters keep the addition from overflowing for a position near the limits of
  // int.
  for (const int64_t half : {KoloConst::HALF_NORMAL_SIZE, KoloConst::HALF_ENLARGED_SIZE}) {
    // Division truncates toward zero, as the rules compute the centre cell.
    const int64_t col = (x + half) / KoloConst::TILE_SIZE;
    const int64_t row = (y + half) / KoloConst::TILE_SIZE;
    // Because of the truncation a sum of -5 still falls in cell 0, while -12 gives cell -1 and is
    // refused.
    if (col < 0 || col >= level.mTileMapWidth || row < 0 || row >= level.mTileMapHeight) {
      return false;
    }
  }
  return true;
}

void RestoreBall(GameEntity& ball, const GameSaveData& snapshot) {
  ball.ReplaceBall(snapshot.ballForm);
  ball.ReplaceLife(snapshot.life);
  ball.ReplaceScore(snapshot.score);
  ball.ReplacePosition(snapshot.ballPositionX, snapshot.ballPositionY);
  ball.ReplaceVelocity(snapshot.ballSpeedX, snapshot.ballSpeedY);
  // Set also when 0: the bonus systems decide what a spent bonus means.
  ball.ReplaceGravityBonusTime(snapshot.gravityBonusRemain);
  ball.ReplaceJumpBonusTime(snapshot.jumpBonusRemain);
  ball.ReplaceSpeedBonusTime(snapshot.speedBonusRemain);
  ball.ReplaceRingCollected(snapshot.collectedRing);
  // Without saved checkpoint data, the ball's revival data is left untouched.
  if (snapshot.hasRespawnData) {
    ball.ReplaceRevivalData(snapshot.checkpointRespawnCellX, snapshot.checkpointRespawnCellY,
                            snapshot.checkPointRespawnBallForm);
  }
}

/// The entities of `matcher` whose grid id is listed: collected, then muted so their views
/// show them taken without the collect sound.
template <class MarkCollected>
void MarkListed(GameContext& context, const ecs::Matcher& matcher, const std::vector<int>& ids,
                MarkCollected markCollected) {
  // Sorts a copy, so the saved list keeps its order, and each entity then costs one binary search.
  // Repeated ids do no harm, and ids that match no entity are ignored.
  std::vector<int> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  std::vector<GameEntity*> entities;
  context.GetGroup(matcher).GetEntities(entities);
  for (GameEntity* entity : entities) {
    if (!std::binary_search(sorted.begin(), sorted.end(), entity->gridId()->value)) continue;
    markCollected(*entity);
    entity->isMute(true);
  }
}

// Entities end up pointing at elements of `savedSpikes`, so the vector must outlive them and must
// not be resized. A spike whose id is not listed keeps its current record; if an id is listed
// twice, the first entry is used.
void RestoreSpikes(GameContext& context, std::vector<MoveSpikeData>& savedSpikes) {
  std::vector<GameEntity*> spikes;
  context.GetGroup(GameMatcher::MoveSpike()).GetEntities(spikes);
  for (GameEntity* spike : spikes) {
    const int id = spike->moveSpike()->data->id;
    const auto saved = std::find_if(savedSpikes.begin(), savedSpikes.end(),
                                    [id](const MoveSpikeData& d) { return d.id == id; });
    // From here on the spike moves the saved game's record, not the level's.
    if (saved != savedSpikes.end()) spike->ReplaceMoveSpike(&*saved);
  }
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
      // A dying ball with no life left will not be revived, so there is no game to continue and
      // nothing to save.
      if (data.life < 1) return std::nullopt;
      PlaceAsRevived(*ball, context, data);
    }
    // The three lists are set even when nothing was taken: an empty list and an absent one both
    // mark nothing on restore.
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
      // Copies the record itself, as the game goes on moving the original after the snapshot is
      // taken.
      if (spike->moveSpike()->data != nullptr) spikeDatas.push_back(*spike->moveSpike()->data);
    }
    data.moveSpikeDatas = std::move(spikeDatas);
    return KoloSaveData{level, carriedScore, std::move(data)};
  } catch (const std::exception&) {
    // A snapshot that cannot be built is no snapshot: the caller writes nothing.
    return std::nullopt;
  }
}

// Checks what could put the ball in an impossible state: its form and place, and the same for the
// checkpoint if there is one. Life, score, bonuses and the lists are not judged here.
bool IsUsableSnapshot(const GameSaveData& snapshot, const LevelData& level) {
  if (!IsBallForm(snapshot.ballForm)) return false;
  if (!CentreCellInside(snapshot.ballPositionX, snapshot.ballPositionY, level)) return false;
  if (!snapshot.hasRespawnData) return true;
  if (!IsBallForm(snapshot.checkPointRespawnBallForm)) return false;
  // Widened before multiplying, so a huge cell cannot wrap back into the map: 357913942 * 12 is
  // 4294967304, which would be 8 in 32 bits.
  return CentreCellInside(int64_t{snapshot.checkpointRespawnCellX} * KoloConst::TILE_SIZE,
                          int64_t{snapshot.checkpointRespawnCellY} * KoloConst::TILE_SIZE, level);
}

// Null means the level starts without a snapshot. Otherwise the pointer leads into `saveData`, not
// to a copy, so it is valid just as long as that object and its `data` are.
GameSaveData* SelectSnapshot(KoloSaveData* saveData, const LevelData& level) {
  if (saveData == nullptr || !saveData->data || !saveData->data->valid) return nullptr;
  if (!IsUsableSnapshot(*saveData->data, level)) return nullptr;
  return &*saveData->data;
}

void RestoreGameSnapshot(GameContext& context, GameEntity& ball, GameSaveData& snapshot) {
  RestoreBall(ball, snapshot);
  if (snapshot.lifeCollecteds) {
    MarkListed(context, GameMatcher::AllOf({&GameMatcher::LifePickup(), &GameMatcher::GridId()}),
               *snapshot.lifeCollecteds, [](GameEntity& e) { e.ReplaceLifePickup(true); });
  }
  if (snapshot.ringCollecteds) {
    MarkListed(context, GameMatcher::AllOf({&GameMatcher::Ring(), &GameMatcher::GridId()}),
               *snapshot.ringCollecteds, [](GameEntity& e) { e.ReplaceRing(true); });
  }
  if (snapshot.checkPointCollecteds) {
    MarkListed(context, GameMatcher::AllOf({&GameMatcher::RevivalPoint(), &GameMatcher::GridId()}),
               *snapshot.checkPointCollecteds, [](GameEntity& e) { e.ReplaceRevivalPoint(true); });
  }
  // Takes the list by reference because the spikes will move these records in place. With no list,
  // they stay on the level's own records.
  if (snapshot.moveSpikeDatas) RestoreSpikes(context, *snapshot.moveSpikeDatas);
}

}  // namespace kolo
