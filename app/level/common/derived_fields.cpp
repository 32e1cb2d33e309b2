/*
 * Works out the exit position and ring total in one walk over the tile map; FillDerivedFields then
 * writes them into the record.
 */
#include "common/derived_fields.hpp"

#include <algorithm>

#include "check/check_rules.hpp"
#include "level/kolo_const.hpp"

namespace kolo::level {

DerivedFields DeriveFields(const LevelData& level) {
  DerivedFields out;
  for (int j = 0; j < level.mTileMapHeight; ++j) {
    for (int i = 0; i < level.mTileMapWidth; ++i) {
      const int base = BaseCode(level.GetTile(i, j));
      if (base == KoloConst::ID_EXIT_TILE) {
        // hasExit marks the first exit cell; without it the minimum would stick at the initial 0.
        // Column and row are minimised apart, so cells (6, 2) and (5, 3) give (5, 2).
        out.exitCol = out.hasExit ? std::min(out.exitCol, i) : i;
        out.exitRow = out.hasExit ? std::min(out.exitRow, j) : j;
        out.hasExit = true;
      }
      if (base == KoloConst::ID_HOOP_ACTIVE_VERT_TOP ||
          base == KoloConst::ID_HOOP_ACTIVE_HORIZ_LEFT ||
          base == KoloConst::ID_LARGE_HOOP_ACTIVE_VERT_TOP ||
          base == KoloConst::ID_LARGE_HOOP_ACTIVE_HORIZ_LEFT) {
        // Only first halves are counted, so a ring of two cells adds 1.
        ++out.rings;
      }
    }
  }
  return out;
}

// Overwrites what the record held; without an exit the position becomes (0, 0).
void FillDerivedFields(LevelData& level) {
  const DerivedFields derived = DeriveFields(level);
  level.mExitPosX = derived.exitCol;
  level.mExitPosY = derived.exitRow;
  level.mTotalNumRings = derived.rings;
  for (size_t k = 0; k < level.MoveSpikes.size(); ++k)
    level.MoveSpikes[k].id = static_cast<int>(k + 1);
}

}  // namespace kolo::level
