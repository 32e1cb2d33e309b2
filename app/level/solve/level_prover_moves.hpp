#pragma once

// The moves that LevelProver's searches play: each key set held for each of a few lengths.

#include "solve/held_move.hpp"

namespace kolo::level::prover {

inline constexpr HeldMove kKeySets[] = {{false, false, true, 0}, {false, true, false, 0},
                                        {true, false, true, 0},  {true, true, false, 0},
                                        {true, false, false, 0}, {false, false, false, 0}};
inline constexpr int kKeySetCount = 6;
/// One run of a key set serves its three lengths: the state is judged at each in turn.
inline constexpr int kStepMarks[] = {4, 10, 20};
inline constexpr int kMarks = 3;
/// A death runs 30 steps before the ball comes back; more means it never does.
inline constexpr int kMaxIdle = 60;

/// A move's index: its key set and its length.
inline constexpr int MoveIndex(int keySet, int mark) {
  return keySet * kMarks + mark;
}

}  // namespace kolo::level::prover
