/*
 * Answers whether a map cell is water, treating cells without a stored tile as dry.
 */
#include "physics/water_test.hpp"

#include "level/kolo_const.hpp"

namespace kolo {

bool IsWaterCell(const LevelData& level, int column, int row) {
  if (column < 0 || row < 0 || column >= level.mTileMapWidth || row >= level.mTileMapHeight) {
    return false;
  }
  // The index is computed in 64 bits, as the tile list may be shorter than width times height.
  const auto flat = static_cast<long long>(row) * level.mTileMapWidth + column;
  if (flat >= static_cast<long long>(level.tileMap.size())) return false;
  return (level.GetTile(column, row) & KoloConst::ID_WATER_FLAG) != 0;
}

}  // namespace kolo
