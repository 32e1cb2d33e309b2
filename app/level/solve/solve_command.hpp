#pragma once

#include <optional>
#include <string>

#include "solve/ball_placement.hpp"

namespace kolo::level {

/// What `kolo-level solve` was asked (read by kolo-level's command line).
struct SolveOptions {
  std::string levelPath;
  /// The script's file; absent: standard output.
  std::optional<std::string> outPath;
  double budgetSeconds = 60;
  /// Where the search starts instead of the level's start (--from, --form, --gravity).
  std::optional<BallPlacement> from;
  /// The placed ball takes the level's start form (--form was not given).
  bool fromStartForm = false;

  static constexpr double kMaxBudgetSeconds = 24 * 3600;
};

/// `kolo-level solve FILE [--budget SECONDS] [-o SCRIPT] [--from COL ROW [--form small|large]
/// [--gravity up|down]]`: searches for an input script that passes the level with every
/// ring (LevelSolver), printing progress to standard error about once a second, from the
/// start or from a ball placed at a cell (PlaceBall). The script goes to SCRIPT, or to
/// standard output without -o. The search stops when it runs out of states ("no way: all N
/// states searched") or of budget; either way it names the rings, or the exit, that it
/// could not reach. Returns 0 when solved, 1 when the search gives up, 2 on a script file
/// that is not a new or a regular file, a level that cannot be read or that the game
/// refuses, or a ball that cannot stand where it is placed.
int RunSolve(const SolveOptions& options);

}  // namespace kolo::level
