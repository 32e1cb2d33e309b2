#pragma once

#include <cstdint>
#include <vector>

#include "common/check_report.hpp"
#include "level/level_data.hpp"

namespace kolo::level {

/// Steps, in cells, from every cell of the map to a target, moving up, down, left or right
/// through cells where the small ball has room (the game's probe; a closed exit and
/// spikes count as no room). Gravity is ignored: it is a guide for a search, not a
/// promise that the ball can go that way.
class DistanceField {
 public:
  /// Distance of a cell that cannot reach the target.
  static constexpr int kFar = 1 << 20;

  /// Which cells have room, worked out once per level and shared by its fields.
  static std::vector<uint8_t> FreeCells(const LevelData& level);

  /// The field of the target cells `targets` (distance 0 whether or not they have room;
  /// from them the walk goes on through free cells only).
  DistanceField(const LevelData& level, const std::vector<uint8_t>& freeCells,
                const std::vector<Cell>& targets);

  /// kFar outside the map or where the target cannot be reached.
  int At(Cell cell) const;

 private:
  int _width;
  int _height;
  std::vector<int> _distance;
};

}  // namespace kolo::level
