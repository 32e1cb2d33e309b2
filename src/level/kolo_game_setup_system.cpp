#include "level/kolo_game_setup_system.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "level/game_entity_factory.hpp"
#include "level/kolo_const.hpp"
#include "level/saved_game/game_snapshot.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

KoloGameSetupSystem::KoloGameSetupSystem(Contexts& contexts, const GameConfigs& configs)
    : _context(contexts.game()), _levelData(configs.LevelData()), _saveData(configs.SaveData()) {}

void KoloGameSetupSystem::Initialize() {
  LevelData* level = _levelData;
  if (level == nullptr) throw std::logic_error("KoloGameSetupSystem: no level record");
  KoloSaveData* saveData = _saveData;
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
  RestoreGameSnapshot(_context, *ball, *snapshot);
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

}  // namespace kolo
