/*
 * Turns held moves into input-script text, first joining neighbours and then naming each key set
 * from a three-bit index.
 */
#include "solve/held_move.hpp"

namespace kolo::level {

std::string FormatScript(const std::vector<HeldMove>& moves, const std::string& comment) {
  std::vector<HeldMove> merged;
  for (const HeldMove& m : moves) {
    // Dropped before the comparison, so R 4, . 0, R 6 still joins into R 10.
    if (m.steps <= 0) continue;
    if (!merged.empty() && merged.back().SameKeys(m)) {
      merged.back().steps += m.steps;
    } else {
      merged.push_back(m);
    }
  }
  std::string text;
  if (!comment.empty()) {
    text += "# ";
    text += comment;
    text += "\n";
  }
  for (const HeldMove& m : merged) {
    static constexpr const char* kNames[] = {".", "R", "L", "LR", "U", "UR", "UL", "ULR"};
    // Right is 1, left 2, up 4: up with right gives 5, "UR".
    text += kNames[(m.right ? 1 : 0) | (m.left ? 2 : 0) | (m.up ? 4 : 0)];
    text += ' ';
    text += std::to_string(m.steps);
    text += '\n';
  }
  return text;
}

}  // namespace kolo::level
