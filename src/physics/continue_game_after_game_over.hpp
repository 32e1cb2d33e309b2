#pragma once

#include "world/game_context.hpp"

namespace kolo {

/// The revive after a lost game: when the context holds a ball (the single entity with
/// `Ball`), removes its `GameOver` if present, gives it 3 lives and a countdown of 0, and
/// returns true; without a ball it changes nothing and returns false. The ball keeps its
/// `Death`, so the next step's after-death rule revives it at once.
bool ContinueGameAfterGameOver(GameContext& context);

}  // namespace kolo
