#pragma once

#include <optional>
#include <string>

namespace kolo::level {

/// What `kolo-level solve` was asked (read by kolo-level's command line).
struct SolveOptions {
  std::string levelPath;
  /// The script's file; absent: standard output.
  std::optional<std::string> outPath;
  double budgetSeconds = 60;

  static constexpr double kMaxBudgetSeconds = 24 * 3600;
};

/// `kolo-level solve FILE [--budget SECONDS] [-o SCRIPT]`: searches for an input script
/// that passes the level with every ring (LevelSolver), printing progress to standard
/// error about once a second. The script goes to SCRIPT, or to standard output without
/// -o. Returns 0 when solved, 1 when the search gives up, 2 on a script file that is not a
/// new or a regular file, or a level that cannot be read or that the game refuses.
int RunSolve(const SolveOptions& options);

}  // namespace kolo::level
