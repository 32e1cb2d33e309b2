#pragma once

#include "level/level_data.hpp"

namespace kolo::level {

/// The fields of a level record that follow from its tile map and spike list, as the
/// game's set-up reads them: a map editor never has to edit them.
struct DerivedFields {
  bool hasExit = false;
  int exitCol = 0;  ///< smallest column of the exit cells (code 9), 0 without an exit
  int exitRow = 0;  ///< smallest row of the exit cells, 0 without an exit
  int rings = 0;    ///< active rings: cells coded 13, 15, 21 or 23
};

/// Derives them from `level`'s tile map (water and drawing flags ignored). Expects a tile
/// array of exactly width x height codes.
DerivedFields DeriveFields(const LevelData& level);

/// Sets mExitPosX, mExitPosY and mTotalNumRings from the map, and numbers the spikes
/// 1..n in list order as the set-up does.
void FillDerivedFields(LevelData& level);

}  // namespace kolo::level
