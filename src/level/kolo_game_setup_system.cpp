#include "level/kolo_game_setup_system.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  const std::size_t width =
      level.mTileMapWidth > 0 ? static_cast<std::size_t>(level.mTileMapWidth) : 0;
  const std::size_t height =
      level.mTileMapHeight > 0 ? static_cast<std::size_t>(level.mTileMapHeight) : 0;
  if (width * height <= level.tileMap.size()) return CreateCellEntitiesFound(level, width, height);
  int exitCol = std::numeric_limits<int>::max();
  int exitRow = std::numeric_limits<int>::max();
  // A record whose codes do not fill its map: cell by cell, so that GetTile refuses the
  // first missing cell as it always did.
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

std::optional<KoloGameSetupSystem::Cell> KoloGameSetupSystem::CreateCellEntitiesFound(
    const LevelData& level, std::size_t width, std::size_t height) {
  constexpr int kFlags = KoloConst::ID_WATER_FLAG | KoloConst::TILE_DIRTY;
  // The base codes (flags cleared) of cells that make an entity or mark the exit.
  constexpr uint64_t kMakesEntity = uint64_t{1} << KoloConst::ID_RESPAWN_GEM |
                                    uint64_t{1} << KoloConst::ID_EXIT_TILE |
                                    uint64_t{1} << KoloConst::ID_HOOP_ACTIVE_VERT_TOP |
                                    uint64_t{1} << KoloConst::ID_HOOP_ACTIVE_HORIZ_LEFT |
                                    uint64_t{1} << KoloConst::ID_LARGE_HOOP_ACTIVE_VERT_TOP |
                                    uint64_t{1} << KoloConst::ID_LARGE_HOOP_ACTIVE_HORIZ_LEFT |
                                    uint64_t{1} << KoloConst::ID_EXTRA_LIFE;
  // Four codes a word; a word whose codes are all empty space or red brick (flags aside),
  // as most of a map is, holds no such cell.
  constexpr uint64_t kNotEmptyOrBrick = 0xFF3E'FF3E'FF3E'FF3Eull;
  static_assert(KoloConst::ID_EMPTY_SPACE == 0 && KoloConst::ID_BRICK_RED == 1);
  // Row by row through the codes in memory order, which is quick; the cells found are then
  // made column by column, top to bottom within a column: the creation order, which
  // their keys (column x height + row) sort into.
  _found.clear();
  const int16_t* codes = level.tileMap.data();
  const std::size_t cells = width * height;
  std::size_t k = 0;
  for (; k + 4 <= cells; k += 4) {
    uint64_t word;
    std::memcpy(&word, codes + k, sizeof word);
    if ((word & kNotEmptyOrBrick) == 0) continue;
    for (std::size_t c = k; c < k + 4; ++c) {
      const int base = codes[c] & ~kFlags;
      if (base >= 0 && base < 64 && ((kMakesEntity >> base) & 1) != 0) Found(c, width, height);
    }
  }
  for (; k < cells; ++k) {
    const int base = codes[k] & ~kFlags;
    if (base >= 0 && base < 64 && ((kMakesEntity >> base) & 1) != 0) Found(k, width, height);
  }
  std::sort(_found.begin(), _found.end());
  int exitCol = std::numeric_limits<int>::max();
  int exitRow = std::numeric_limits<int>::max();
  for (const std::size_t key : _found) {
    const auto i = static_cast<int>(key / height);
    const auto j = static_cast<int>(key % height);
    const std::size_t cell = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * width;
    if (!CreateCellEntity(codes[cell] & ~kFlags, i, j)) continue;
    // Each minimum on its own: the exit sits at the smallest column and smallest row.
    exitCol = std::min(exitCol, i);
    exitRow = std::min(exitRow, j);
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
