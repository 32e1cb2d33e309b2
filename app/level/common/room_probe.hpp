#pragma once

#include "common/check_report.hpp"
#include "level/level_data.hpp"
#include "world/ball_form.hpp"
#include "world/contexts.hpp"

namespace kolo::level {

/// What the game's collision probe says of a ball placed in a cell.
enum class Room { Clear, Blocked, Deadly };

/// Asks the game's own collision probe whether a ball has room in a cell, so the answer
/// means what the rules mean. Holds a context with only the map (a copy of the level, as
/// the context keeps a mutable pointer) and, during each probe, a ball: no ring, pickup,
/// exit or spike entity, so the probe's tile effects change nothing but the ball, which is
/// destroyed afterwards. A closed exit blocks; cells of moving-spike rectangles are free.
class RoomProbe {
 public:
  explicit RoomProbe(const LevelData& level);
  RoomProbe(const RoomProbe&) = delete;
  RoomProbe& operator=(const RoomProbe&) = delete;

  /// The ball of `form` with its top-left at the top-left pixel of `cell`, which must lie
  /// inside the map.
  Room At(Cell cell, BallForm form);

 private:
  LevelData _level;
  Contexts _contexts;
};

}  // namespace kolo::level
