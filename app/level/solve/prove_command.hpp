#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kolo::level {

/// What `kolo-level prove` was asked (read by kolo-level's command line).
struct ProveOptions {
  std::vector<std::string> levels;
  double budgetSeconds = 300;  ///< a level
  std::optional<std::string> witnessDir;
};

/// `kolo-level prove FILE... [--budget SECONDS] [--witness DIR]`: decides for each level
/// whether it can trap a player (LevelProver), progress on standard error, one line a
/// finding on standard output. With --witness, each trap's input script (from the start
/// into it) is written to DIR/NAME-TAG.trapK.txt (TAG: a hash of the level's full path) by
/// the checked writer, never over another level's witness, every such name there
/// checked before the search. Returns 2 when a file cannot be read or a witness written (or
/// on a bad argument), else 1 when a level can trap, else 3 when a budget ran out
/// undecided, else 0: every level proven.
int RunProve(const ProveOptions& options);

}  // namespace kolo::level
