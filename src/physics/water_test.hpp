#pragma once

#include <cstddef>

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"

namespace kolo {

/// Whether the cell at (column, row) carries the water flag. A cell outside the map
/// counts as dry instead of reading another row's code or throwing: the rules only ask
/// about cells under a ball that stands in the map, so this guards against bad data only.
/// Inline: asked every step for the cell under each ball; the bounds are tested here, so
/// the code is read in place.
inline bool IsWaterCell(const LevelData& level, int column, int row) {
  if (column < 0 || row < 0 || column >= level.mTileMapWidth || row >= level.mTileMapHeight) {
    return false;
  }
  const auto flat = static_cast<long long>(row) * level.mTileMapWidth + column;
  if (flat >= static_cast<long long>(level.tileMap.size())) return false;
  return (level.tileMap[static_cast<std::size_t>(flat)] & KoloConst::ID_WATER_FLAG) != 0;
}

}  // namespace kolo
