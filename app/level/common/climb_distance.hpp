#pragma once

#include <cstdint>
#include <vector>

#include "common/check_report.hpp"
#include "level/level_data.hpp"

namespace kolo::level {

/// Distances to a target through the free cells of a level, with a rough model of what
/// gravity allows: the ball goes left, right and down freely, but up only while it has
/// climb left, `climbCells` cells from a cell where it can stand (a blocked cell below) or
/// float (water). A better guide for a search than plain distance, since a ring straight
/// above an unclimbable shelf is far, not near; still only a guide (bonuses, rubber and
/// slopes can do more, and the model ignores speed). With `gravityUp` the model is turned
/// over, for a ball under the gravity bonus: it falls up and climbs down.
class ClimbDistance {
 public:
  /// A distance for a cell the model cannot reach.
  static constexpr int kFar = 1 << 20;

  /// `freeCells` as DistanceField::FreeCells gives them.
  ClimbDistance(const LevelData& level, const std::vector<uint8_t>& freeCells, int climbCells,
                bool gravityUp = false);

  /// The field of `targets`: distance 0 on them, whatever the climb left.
  std::vector<int> Field(const std::vector<Cell>& targets) const;

  /// The distance in `field` from `cell` for a ball that is climbing (or standing) or not.
  int At(const std::vector<int>& field, Cell cell, bool rising) const;

 private:
  int Node(int cellIndex, int climb) const { return cellIndex * (_climbCells + 1) + climb; }
  bool Free(int col, int row) const;
  /// Can a ball stand or float in the cell (col, row)?
  bool Supported(int col, int row) const;
  void Link(int from, int col, int row, int climb);

  int _width;
  int _height;
  int _climbCells;
  int _down;  ///< the row step of falling: +1, or -1 with the gravity turned over
  std::vector<uint8_t> _free;
  std::vector<uint8_t> _wet;
  std::vector<std::vector<int>> _predecessors;  ///< per node, the nodes one move before it
};

}  // namespace kolo::level
