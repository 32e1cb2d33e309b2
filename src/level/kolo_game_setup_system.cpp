#include "level/kolo_game_setup_system.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "level/game_entity_factory.hpp"
#include "level/kolo_const.hpp"
#include "world/game_matcher.hpp"

namespace kolo {
namespace {

bool IsBallForm(BallForm form) {
  const int value = static_cast<int>(form);
  return value == static_cast<int>(BallForm::SmallBall) ||
         value == static_cast<int>(BallForm::LargeBall);
}

/// Whether a ball with top-left (x, y) has its centre cell inside the map for both sizes:
/// a form change in place keeps the top-left, so either size can stand there.
bool CentreCellInside(int64_t x, int64_t y, const LevelData& level) {
  for (const int64_t half : {KoloConst::HALF_NORMAL_SIZE, KoloConst::HALF_ENLARGED_SIZE}) {
    // Division truncates toward zero, as the rules compute the centre cell.
    const int64_t col = (x + half) / KoloConst::TILE_SIZE;
    const int64_t row = (y + half) / KoloConst::TILE_SIZE;
    if (col < 0 || col >= level.mTileMapWidth || row < 0 || row >= level.mTileMapHeight) {
      return false;
    }
  }
  return true;
}

/// The entities of `matcher` whose grid id is listed: collected, then muted so their views
/// show them taken without the collect sound.
template <class MarkCollected>
void MarkListed(GameContext& context, const ecs::Matcher& matcher, const std::vector<int>& ids,
                MarkCollected markCollected) {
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

}  // namespace

KoloGameSetupSystem::KoloGameSetupSystem(Contexts& contexts, IServiceProvider& serviceProvider)
    : _context(contexts.game()), _configService(serviceProvider.GetService<IConfigService>()) {
  if (_configService == nullptr) {
    throw std::logic_error("KoloGameSetupSystem: the service provider has no config service");
  }
}

bool KoloGameSetupSystem::IsUsableSnapshot(const GameSaveData& snapshot, const LevelData& level) {
  if (!IsBallForm(snapshot.ballForm)) return false;
  if (!CentreCellInside(snapshot.ballPositionX, snapshot.ballPositionY, level)) return false;
  if (!snapshot.hasRespawnData) return true;
  if (!IsBallForm(snapshot.checkPointRespawnBallForm)) return false;
  return CentreCellInside(int64_t{snapshot.checkpointRespawnCellX} * KoloConst::TILE_SIZE,
                          int64_t{snapshot.checkpointRespawnCellY} * KoloConst::TILE_SIZE, level);
}

GameSaveData* KoloGameSetupSystem::SelectSnapshot(KoloSaveData* saveData, const LevelData& level) {
  if (saveData == nullptr || !saveData->data || !saveData->data->valid) return nullptr;
  if (!IsUsableSnapshot(*saveData->data, level)) return nullptr;
  return &*saveData->data;
}

void KoloGameSetupSystem::Initialize() {
  IGameConfigs& configs = _configService->LoadConfigs();
  LevelData* level = configs.LevelData();
  if (level == nullptr) throw std::logic_error("KoloGameSetupSystem: no level record");
  KoloSaveData* saveData = configs.SaveData();
  GameSaveData* snapshot = SelectSnapshot(saveData, *level);

  _context.SetLevel(level->level);
  // The map goes in before any cell entity: their grid ids are computed through it.
  _context.SetMap(level);

  const BallForm form =
      level->mStartBallSize == KoloConst::ENLARGED_SIZE ? BallForm::LargeBall : BallForm::SmallBall;
  GameEntity* ball =
      GameEntityFactory::CreateBallEntity(_context, level->mStartCol * KoloConst::TILE_SIZE,
                                          level->mStartRow * KoloConst::TILE_SIZE, form);

  const std::optional<Cell> exitCell = CreateCellEntities(*level);
  CreateSpikeEntities(*level);
  // A record without exit cells gets no exit entity (there is nothing to open); the level
  // reader refuses such files, so only hand-made records get here.
  if (exitCell) GameEntityFactory::CreateExitPointEntity(_context, exitCell->col, exitCell->row);

  if (snapshot == nullptr) {
    ball->ReplaceScore(saveData != nullptr ? saveData->score : 0);
    return;
  }
  RestoreBall(*ball, *snapshot);
  MarkCollected(*snapshot);
}

bool KoloGameSetupSystem::CreateCellEntity(int code, int i, int j) {
  switch (code) {
    case KoloConst::ID_RESPAWN_GEM:
      GameEntityFactory::CreateRevivalPointEntity(_context, i, j);
      return false;
    case KoloConst::ID_EXIT_TILE:
      return true;
    case KoloConst::ID_HOOP_ACTIVE_VERT_TOP:
      GameEntityFactory::CreateRingEntity(_context, false, true, i, j);
      return false;
    case KoloConst::ID_HOOP_ACTIVE_HORIZ_LEFT:
      GameEntityFactory::CreateRingEntity(_context, false, false, i, j);
      return false;
    case KoloConst::ID_LARGE_HOOP_ACTIVE_VERT_TOP:
      GameEntityFactory::CreateRingEntity(_context, true, true, i, j);
      return false;
    case KoloConst::ID_LARGE_HOOP_ACTIVE_HORIZ_LEFT:
      GameEntityFactory::CreateRingEntity(_context, true, false, i, j);
      return false;
    case KoloConst::ID_EXTRA_LIFE:
      GameEntityFactory::CreateLifePickupEntity(_context, i, j);
      return false;
    default:
      return false;
  }
}

std::optional<KoloGameSetupSystem::Cell> KoloGameSetupSystem::CreateCellEntities(
    const LevelData& level) {
  constexpr int kFlags = KoloConst::ID_WATER_FLAG | KoloConst::TILE_DIRTY;
  int exitCol = std::numeric_limits<int>::max();
  int exitRow = std::numeric_limits<int>::max();
  // Column by column, and top to bottom within a column: this is the creation order.
  for (int i = 0; i < level.mTileMapWidth; ++i) {
    for (int j = 0; j < level.mTileMapHeight; ++j) {
      if (!CreateCellEntity(level.GetTile(i, j) & ~kFlags, i, j)) continue;
      // Each minimum on its own: the exit sits at the smallest column and smallest row.
      exitCol = std::min(exitCol, i);
      exitRow = std::min(exitRow, j);
    }
  }
  if (exitCol == std::numeric_limits<int>::max()) return std::nullopt;
  return Cell{exitCol, exitRow};
}

void KoloGameSetupSystem::CreateSpikeEntities(LevelData& level) {
  for (size_t k = 0; k < level.MoveSpikes.size(); ++k) {
    level.MoveSpikes[k].id = static_cast<int>(k + 1);
    GameEntityFactory::CreateSpikeEntity(_context, &level.MoveSpikes[k]);
  }
}

void KoloGameSetupSystem::RestoreBall(GameEntity& ball, const GameSaveData& snapshot) {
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
  if (snapshot.hasRespawnData) {
    ball.ReplaceRevivalData(snapshot.checkpointRespawnCellX, snapshot.checkpointRespawnCellY,
                            snapshot.checkPointRespawnBallForm);
  }
}

void KoloGameSetupSystem::MarkCollected(GameSaveData& snapshot) {
  if (snapshot.lifeCollecteds) {
    MarkListed(_context, GameMatcher::AllOf({&GameMatcher::LifePickup(), &GameMatcher::GridId()}),
               *snapshot.lifeCollecteds, [](GameEntity& e) { e.ReplaceLifePickup(true); });
  }
  if (snapshot.ringCollecteds) {
    MarkListed(_context, GameMatcher::AllOf({&GameMatcher::Ring(), &GameMatcher::GridId()}),
               *snapshot.ringCollecteds, [](GameEntity& e) { e.ReplaceRing(true); });
  }
  if (snapshot.checkPointCollecteds) {
    MarkListed(_context, GameMatcher::AllOf({&GameMatcher::RevivalPoint(), &GameMatcher::GridId()}),
               *snapshot.checkPointCollecteds, [](GameEntity& e) { e.ReplaceRevivalPoint(true); });
  }
  if (snapshot.moveSpikeDatas) RestoreSpikes(*snapshot.moveSpikeDatas);
}

void KoloGameSetupSystem::RestoreSpikes(std::vector<MoveSpikeData>& savedSpikes) {
  std::vector<GameEntity*> spikes;
  _context.GetGroup(GameMatcher::MoveSpike()).GetEntities(spikes);
  for (GameEntity* spike : spikes) {
    const int id = spike->moveSpike()->data->id;
    const auto saved = std::find_if(savedSpikes.begin(), savedSpikes.end(),
                                    [id](const MoveSpikeData& d) { return d.id == id; });
    // From here on the spike moves the saved game's record, not the level's.
    if (saved != savedSpikes.end()) spike->ReplaceMoveSpike(&*saved);
  }
}

}  // namespace kolo
