#pragma once

#include <vector>

#include "level/level_data.hpp"
#include "solve/held_move.hpp"
#include "solve/state_capture.hpp"

namespace kolo::level {

/// How a replay of moves from the start of a level ended.
struct ReplayOutcome {
  bool passed = false;       ///< the ball went through the open exit
  bool lost = false;         ///< the ball lost a life on the way
  int rings = 0;             ///< rings collected when the replay stopped
  long long passedStep = 0;  ///< 1-based step at which the level was passed, when it was
  long long steps = 0;       ///< steps played (stops at the pass)
};

/// Plays `moves` from the start of `level` in a fresh session of the game's rules (on its
/// own copy of the record), stopping at the step the level is passed, and says how it went.
ReplayOutcome ReplayMoves(const LevelData& level, const std::vector<HeldMove>& moves);

/// The same from `state`, a game of `level` saved by a StateCapture: a fresh session is
/// started, put in that state, and the moves played from there; `lost` counts from the
/// lives the state holds.
ReplayOutcome ReplayMovesFrom(const LevelData& level, const GameState& state,
                              const std::vector<HeldMove>& moves);

}  // namespace kolo::level
