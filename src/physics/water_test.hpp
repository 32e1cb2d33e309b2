#pragma once

#include "level/level_data.hpp"

namespace kolo {

/// Whether the cell at (column, row) carries the water flag. A cell outside the map
/// counts as dry instead of reading another row's code or throwing: the rules only ask
/// about cells under a ball that stands in the map, so this guards against bad data only.
bool IsWaterCell(const LevelData& level, int column, int row);

}  // namespace kolo
