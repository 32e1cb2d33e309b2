#pragma once

#include <string>
#include <vector>

namespace kolo::level {

/// `kolo-level solve FILE [--budget SECONDS] [-o SCRIPT]`: searches for an input script
/// that passes the level with every ring (LevelSolver), printing progress to standard
/// error about once a second. The script goes to SCRIPT, or to standard output without
/// -o. Returns 0 when solved, 1 when the search gives up, 2 on a bad argument or a level
/// that cannot be read or that the game refuses.
int RunSolve(const std::vector<std::string>& args);

}  // namespace kolo::level
