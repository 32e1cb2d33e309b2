#include "solve/prove_command.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/level_text_file.hpp"
#include "level/level_file.hpp"
#include "solve/ball_placement.hpp"
#include "solve/level_prover.hpp"
#include "world/game_log.hpp"

namespace kolo::level {
namespace {

constexpr int kProven = 0;
constexpr int kTrapped = 1;
constexpr int kBadInput = 2;
constexpr int kUndecided = 3;
constexpr size_t kMaxProveCells = size_t{1} << 18;
// Lines of what is left that an undecided level prints at most.
constexpr size_t kLeftLines = 5;

int Fail(const std::string& message) {
  std::fprintf(stderr, "kolo-level prove: %s\n", message.c_str());
  return kBadInput;
}

std::string Join(const std::vector<LostTarget>& lost) {
  std::string text;
  for (size_t k = 0; k < lost.size(); ++k) {
    if (k > 0) text += k + 1 == lost.size() ? " and " : ", ";
    text += LostText(lost[k]);
  }
  return text;
}

std::string Stem(const std::string& path) {
  const std::string stem = std::filesystem::path(path).stem().string();
  return stem.empty() ? std::string("level") : stem;
}

/// Writes the witness of trap `index` of the level at `path`; returns its path or "".
std::string WriteWitness(const std::string& dir, const std::string& path, size_t index,
                         const TrapFinding& trap, const std::string& where) {
  const std::string out =
      (std::filesystem::path(dir) / (Stem(path) + ".trap" + std::to_string(index + 1) + ".txt"))
          .string();
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << FormatScript(trap.witness, "kolo-level prove: from the start of " + PrintableText(path) +
                                         " into the trap at " + where);
  file.close();
  return file ? out : std::string();
}

int ProveOne(const std::string& path, const ProveOptions& options) {
  std::string error;
  std::optional<LevelData> level = ReadPlayableLevel(path, error);
  if (!level) {
    std::fprintf(stderr, "kolo-level prove: %s\n", error.c_str());
    return kBadInput;
  }
  const std::string name = PrintableText(path);
  if (level->tileMap.size() > kMaxProveCells) {
    std::fprintf(stderr, "kolo-level prove: %s: %zu cells, more than the %zu a proof takes\n",
                 name.c_str(), level->tileMap.size(), kMaxProveCells);
    return kBadInput;
  }
  LevelProver prover(*level);
  const ProveResult result = prover.Prove(options.budgetSeconds, [&](const ProveProgress& p) {
    std::fprintf(stderr, "prove: %s: %s, %.0f s, %lld states, %d places, %d settled\n",
                 name.c_str(), p.stage, p.seconds, p.states, p.classes, p.settled);
  });
  const ProveProgress& p = result.last;
  for (const LostTarget& t : result.neverReached) {
    std::printf("%s: cell %s: %s can never be reached from the start\n", name.c_str(),
                CellText(t.cell).c_str(), t.exit ? "the exit" : "the ring");
  }
  for (size_t k = 0; k < result.traps.size(); ++k) {
    const TrapFinding& t = result.traps[k];
    const std::string where = "cell " + CellText(t.cell);
    std::string witness;
    if (options.witnessDir) {
      const std::string file = WriteWitness(*options.witnessDir, path, k, t, where);
      witness = file.empty() ? " (the witness could not be written)"
                             : " (witness " + PrintableText(file) + ")";
    }
    std::printf("%s: %s: trap: the %s%s with %d of %d rings can no longer reach %s%s\n",
                name.c_str(), where.c_str(), FormText(t.form).c_str(),
                t.gravityUp ? " under the gravity bonus" : "", t.rings, result.totalRings,
                Join(t.lost).c_str(), witness.c_str());
  }
  switch (result.verdict) {
    case ProveResult::Verdict::Proven:
      std::printf(
          "%s: proven: every one of %d places the ball reaches finishes (%lld states, "
          "%.1f s)\n",
          name.c_str(), p.classes, p.states, p.seconds);
      return kProven;
    case ProveResult::Verdict::Trapped:
      return kTrapped;
    case ProveResult::Verdict::Undecided:
      break;
  }
  std::printf("%s: undecided after %.1f s: %d of %d places settled (%lld states); left:\n",
              name.c_str(), p.seconds, p.settled, p.classes, p.states);
  for (size_t k = 0; k < result.left.size() && k < kLeftLines; ++k)
    std::printf("%s:   %s\n", name.c_str(), result.left[k].c_str());
  if (result.left.size() > kLeftLines)
    std::printf("%s:   and %zu more\n", name.c_str(), result.left.size() - kLeftLines);
  return kUndecided;
}

}  // namespace

int RunProve(const ProveOptions& options) {
  if (options.witnessDir) {
    std::error_code ec;
    std::filesystem::create_directories(*options.witnessDir, ec);
    if (!std::filesystem::is_directory(*options.witnessDir, ec))
      return Fail("--witness " + PrintableText(*options.witnessDir) +
                  ": not a folder that can be made");
  }
  // Every replay starts a game, and each start logs a line: keep progress readable.
  SetGameLog([](std::string_view) {});
  bool bad = false, trapped = false, undecided = false;
  for (const std::string& path : options.levels) {
    const int code = ProveOne(path, options);
    std::fflush(stdout);
    bad = bad || code == kBadInput;
    trapped = trapped || code == kTrapped;
    undecided = undecided || code == kUndecided;
  }
  return bad ? kBadInput : trapped ? kTrapped : undecided ? kUndecided : kProven;
}

}  // namespace kolo::level
