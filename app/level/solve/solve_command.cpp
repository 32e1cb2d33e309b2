/*
 * Carries out one solve request, from checking the output path to writing the script. RunSolve
 * turns down bad input before it builds the solver, places the ball if asked and makes the
 * resulting state the start of the search, then either reports why the search stopped or formats
 * the moves as a script. The messages printed here go to standard error, which leaves standard
 * output to the script when no output path is given.
 */
#include "solve/solve_command.hpp"

#include <cstdio>
#include <optional>

#include "common/distance_field.hpp"
#include "common/level_text_file.hpp"
#include "level/level_file.hpp"
#include "solve/level_solver.hpp"
#include "store/line_text.hpp"
#include "store/output_file.hpp"
#include "world/game_log.hpp"

namespace kolo::level {
namespace {

// Exit status of whatever goes through Fail, a script that cannot be written included; 1 is kept
// for a search without a solution and 0 for success.
constexpr int kBadInput = 2;
// The search's guides hold some twenty numbers a cell for every ring; game levels have a
// few thousand cells.
constexpr size_t kMaxSearchCells = size_t{1} << 18;

int Fail(const std::string& message) {
  std::fprintf(stderr, "kolo-level solve: %s\n", message.c_str());
  return kBadInput;
}

// Values from kFar upwards mean that no path is known, so they are put into words instead of being
// printed as a count.
std::string Distance(int cells) {
  return cells >= DistanceField::kFar ? std::string("no way known")
                                      : std::to_string(cells) + " cells";
}

void PrintProgress(const SolveProgress& p) {
  std::fprintf(stderr, "solve: %.0f s, %lld states: %d of %d rings, best distance %s\n", p.seconds,
               p.states, p.rings, p.totalRings, Distance(p.bestDistance).c_str());
}

/// "ring (14, 3)", "rings (14, 3) and (24, 3)", "the exit (62, 12)": what the search could
/// not reach.
std::string Unreached(const SolveResult& result) {
  const std::vector<Cell>& rings = result.unreachedRings;
  // With no ring left over, the exit is the only target still to name.
  if (rings.empty()) return "the exit " + CellText(result.exitCell);
  constexpr size_t kNamed = 4;
  std::string text = rings.size() == 1 ? "ring " : "rings ";
  for (size_t k = 0; k < rings.size() && k < kNamed; ++k) {
    // The joining word goes by the full count, not by kNamed: three rings read "a, b and c", while
    // six read "a, b, c, d and 2 more", since the fourth is then not the last.
    if (k > 0) text += k + 1 == rings.size() ? " and " : ", ";
    text += CellText(rings[k]);
  }
  if (rings.size() > kNamed) text += " and " + std::to_string(rings.size() - kNamed) + " more";
  return text;
}

void PrintGivingUp(const SolveResult& result) {
  const SolveProgress& p = result.last;
  // Only a search that ran out of states without dropping one can say there is no way. A dropped
  // state might have led to a solution, so the next branch says just that none was found.
  if (result.exhausted && result.dropped == 0) {
    std::fprintf(stderr,
                 "solve: no way: all %lld states searched (%.1f s): at best %d of %d rings, could "
                 "not reach %s\n",
                 p.states, p.seconds, p.rings, p.totalRings, Unreached(result).c_str());
  } else if (result.exhausted) {
    std::fprintf(stderr,
                 "solve: no way found: the search ran out of states after %lld (%.1f s; %lld "
                 "dropped unsearched to keep its queue bounded): at best %d of %d rings, could "
                 "not reach %s\n",
                 p.states, p.seconds, result.dropped, p.rings, p.totalRings,
                 Unreached(result).c_str());
  } else {
    std::fprintf(stderr,
                 "solve: gave up after %.1f s and %lld states%s: at best %d of %d rings, %s from "
                 "the next target; could not reach %s\n",
                 p.seconds, p.states, result.outOfRoom ? " (as many as it keeps in memory)" : "",
                 p.rings, p.totalRings, Distance(p.bestDistance).c_str(),
                 Unreached(result).c_str());
  }
}

/// Writes the script to `outPath` (see WriteOutputFile), or to standard output; empty, or
/// one line saying why not.
std::string WriteScript(const std::optional<std::string>& outPath, const std::string& script) {
  if (!outPath) {
    std::fwrite(script.data(), 1, script.size(), stdout);
    // fwrite may do no more than fill the buffer, so a full disk can first show at the flush;
    // ferror also catches an error from an earlier write.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
      return "cannot write the script to standard output";
    return "";
  }
  const std::string error = WriteOutputFile(*outPath, script);
  if (error.empty()) return "";
  return "cannot write the script to " + QuoteForLine(*outPath, kMaxQuotedPathBytes) + ": " + error;
}

}  // namespace

int RunSolve(const SolveOptions& options) {
  // Checked before the search: a folder would waste it, and a pipe no one reads would
  // block the script's write forever.
  if (options.outPath) {
    if (const std::string refused = ProbeOutputFile(*options.outPath); !refused.empty())
      return Fail("-o " + QuoteForLine(*options.outPath, kMaxQuotedPathBytes) + ": " + refused);
  }
  std::string error;
  std::optional<LevelData> levelData = ReadPlayableLevel(options.levelPath, error);
  if (!levelData) return Fail(error);
  // The limit is 262144 cells, and a map of exactly that many, such as 512 by 512, is still taken.
  if (levelData->tileMap.size() > kMaxSearchCells) {
    return Fail(QuoteForLine(options.levelPath, kMaxQuotedPathBytes) + ": " +
                std::to_string(levelData->tileMap.size()) + " cells, more than the " +
                std::to_string(kMaxSearchCells) + " a search takes");
  }

  // Every replay starts a game, and each start logs a line: keep progress readable.
  SetGameLog([](std::string_view) {});
  const std::string name = QuoteForLine(options.levelPath, kMaxQuotedPathBytes);
  LevelSolver solver(*levelData, LevelSolver::LanesForThisMachine());
  std::string from;
  if (options.from) {
    BallPlacement place = *options.from;
    if (options.fromStartForm)
      place.form = levelData->mStartBallSize == 16 ? BallForm::LargeBall : BallForm::SmallBall;
    // The ball is placed in the solver's own session, and the solver's capture then saves that
    // game as the state to search from. A refusal ends the run before any searching.
    if (const std::string refused = PlaceBall(solver.session(), *levelData, place);
        !refused.empty())
      return Fail(name + ": --from: " + refused);
    GameState placed;
    solver.capture().Save(placed);
    solver.StartFrom(placed);
    from = " from the " + FormText(place.form) +
           (place.gravityUp ? " under the gravity bonus" : "") + " at " + CellText(place.cell);
  }
  const SolveResult result = solver.Solve(options.budgetSeconds, PrintProgress);
  const SolveProgress& p = result.last;
  if (!result.solved) {
    PrintGivingUp(result);
    return 1;
  }
  const std::string script = FormatScript(
      result.moves, "found by kolo-level solve for " +
                        QuoteForLine(options.levelPath, options.levelPath.size()) + from + ": " +
                        std::to_string(result.steps) + " steps, every ring, out of the exit");
  // The script is written before success is announced, so a failed write ends with status 2
  // although a solution was found.
  if (const std::string failed = WriteScript(options.outPath, script); !failed.empty()) {
    return Fail(failed);
  }
  std::fprintf(stderr,
               "solve: solved in %.1f s after %lld states: %lld steps, %d %s, confirmed by a "
               "replay from %s\n",
               p.seconds, p.states, result.steps, p.totalRings,
               p.totalRings == 1 ? "ring" : "rings",
               options.from ? "the placed ball" : "the start");
  return 0;
}

}  // namespace kolo::level
