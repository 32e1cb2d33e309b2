#pragma once

#include <string>
#include <vector>

#include "session/input_latch.hpp"

namespace kolo::level {

/// Keys held for a number of steps: one line of a kolo-sim input script.
struct HeldMove {
  bool up = false;
  bool left = false;
  bool right = false;
  int steps = 0;

  bool SameKeys(const HeldMove& other) const {
    return up == other.up && left == other.left && right == other.right;
  }
  /// Latches the keys for one step, as the game's input controller does while they are held.
  void Latch(InputLatch& latch) const {
    if (up) latch.IsMoveUpInput = true;
    if (left) latch.IsMoveLeftInput = true;
    if (right) latch.IsMoveRightInput = true;
  }
};

/// The moves as kolo-sim's input script: "UR 8", "L 20", ". 30", one a line, neighbours
/// with the same keys merged, moves of no steps left out; `comment` (one line) first, after
/// "# ".
std::string FormatScript(const std::vector<HeldMove>& moves, const std::string& comment);

}  // namespace kolo::level
