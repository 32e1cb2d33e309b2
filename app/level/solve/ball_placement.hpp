#pragma once

#include <string>

#include "common/check_report.hpp"
#include "level/level_data.hpp"
#include "session/game_session.hpp"
#include "world/ball_form.hpp"

namespace kolo::level {

/// A ball put somewhere in a level for a what-if: its top-left at a cell's top-left, at
/// rest, in a form, under normal gravity or at the start of a gravity bonus.
struct BallPlacement {
  Cell cell;
  BallForm form = BallForm::SmallBall;
  bool gravityUp = false;
};

/// "small ball" / "large ball".
std::string FormText(BallForm form);

/// Moves the ball of the game `session` plays on `level` (already started) to `placement`,
/// as the game's own components say it: position, form, speed nought, not resting, and
/// with `gravityUp` a fresh gravity bonus. Returns "" or, leaving the game as it was, why
/// the ball cannot stand there (outside the map, no room for that form, a spike).
std::string PlaceBall(GameSession& session, const LevelData& level, const BallPlacement& placement);

}  // namespace kolo::level
