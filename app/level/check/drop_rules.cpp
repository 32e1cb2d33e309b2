// A designer's warning: fixed floor spikes at the bottom of a drop taller than the view's
// page, which a falling ball meets before the player has seen them.

#include <algorithm>
#include <string>
#include <vector>

#include "check/check_rules.hpp"
#include "common/distance_field.hpp"
#include "level/kolo_const.hpp"

namespace kolo::level {
namespace {

/// The open cells straight above (col, row), up to the first one without room.
int DropAbove(const LevelData& level, const std::vector<uint8_t>& free, int col, int row) {
  int cells = 0;
  for (int j = row - 1; j >= 0 && free[static_cast<size_t>(level.GetIndexOf(col, j))] != 0; --j)
    ++cells;
  return cells;
}

}  // namespace

void CheckBlindDrops(const LevelData& level, CheckReport& report) {
  const std::vector<uint8_t> free = DistanceField::FreeCells(level);
  for (int j = 0; j < level.mTileMapHeight; ++j) {
    int i = 0;
    while (i < level.mTileMapWidth) {
      if (BaseCode(level.GetTile(i, j)) != KoloConst::ID_SPIKE_FLOOR) {
        ++i;
        continue;
      }
      // One line for a run of floor spikes side by side.
      const int first = i;
      int drop = 0;
      for (; i < level.mTileMapWidth && BaseCode(level.GetTile(i, j)) == KoloConst::ID_SPIKE_FLOOR;
           ++i) {
        drop = std::max(drop, DropAbove(level, free, i, j));
      }
      if (drop <= kViewPageCells) continue;
      const std::string what =
          i - first == 1 ? "a floor spike" : "floor spikes up to column " + std::to_string(i - 1);
      report.Warn({first, j}, what + " under an open drop of " + std::to_string(drop) +
                                  " cells: a ball falling from the top meets it from a page " +
                                  "the player has not seen (the view pages by " +
                                  std::to_string(kViewPageCells) + " cells)");
    }
  }
}

}  // namespace kolo::level
