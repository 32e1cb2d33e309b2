#include "solve/prove_command.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "common/level_text_file.hpp"
#include "level/level_file.hpp"
#include "solve/ball_placement.hpp"
#include "solve/level_prover.hpp"
#include "store/line_text.hpp"
#include "store/output_file.hpp"
#include "store/regular_file.hpp"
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

/// The level file itself, whichever way its path was written: the absolute path with links
/// and dot folders resolved, so that two spellings of one file are one level.
std::string LevelKey(const std::string& path) {
  std::error_code ec;
  std::filesystem::path key = std::filesystem::weakly_canonical(path, ec);
  if (ec) key = std::filesystem::absolute(path, ec).lexically_normal();
  return key.string();
}

/// The head of every witness file's name for the level at `path`: its stem and a tag of
/// the whole path (FNV-1a), "level_1-0123abcd". Two levels of one stem in different
/// folders get different names; a clash of tags is still caught by `IsWitnessOf`.
std::string WitnessStem(const std::string& path) {
  std::string stem = std::filesystem::path(path).stem().string();
  if (stem.empty()) stem = "level";
  uint32_t h = 2166136261u;
  for (const char c : LevelKey(path)) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  char tag[16];
  std::snprintf(tag, sizeof tag, "-%08x", static_cast<unsigned>(h));
  return stem + tag;
}

/// The first line of a witness of the level at `path`, up to the trap's cell.
std::string WitnessHead(const std::string& path) {
  const std::string key = LevelKey(path);
  return "# kolo-level prove: from the start of " + QuoteForLine(key, key.size()) +
         " into the trap at ";
}

/// Whether the regular file `file` starts as a witness of the level at `path` does: a
/// witness of another level is never replaced.
bool IsWitnessOf(const std::filesystem::path& file, const std::string& path) {
  const std::string head = WitnessHead(path);
  std::ifstream in(file, std::ios::binary);
  std::string start(head.size(), '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  return in.gcount() == static_cast<std::streamsize>(head.size()) && start == head;
}

/// The file the witness of trap `index` of the level at `path` goes to in `dir`.
std::filesystem::path WitnessFile(const std::string& dir, const std::string& path, size_t index) {
  return std::filesystem::path(dir) /
         (WitnessStem(path) + ".trap" + std::to_string(index + 1) + ".txt");
}

/// Whether `name` is that of a witness of the level of stem `stem`: "STEM.trapN.txt".
bool IsWitnessName(std::string_view name, const std::string& stem) {
  const std::string head = stem + ".trap";
  if (!name.starts_with(head) || !name.ends_with(".txt")) return false;
  const std::string_view number = name.substr(head.size(), name.size() - head.size() - 4);
  return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}

/// Why the witnesses of the level at `path` cannot go to `dir`, checked before the search,
/// or empty: how many traps there are is known only after it, so every witness name there
/// must be a file that can be replaced, and the folder must take a new file. One line.
std::string RefuseWitnesses(const std::string& dir, const std::string& path) {
  const std::string stem = WitnessStem(path);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsWitnessName(it->path().filename().string(), stem)) continue;
    const std::string name = QuoteForLine(it->path().string(), kMaxQuotedPathBytes);
    if (const std::string refused = RefuseOutputFile(it->path()); !refused.empty())
      return "--witness " + name + ": " + refused;
    if (!IsWitnessOf(it->path(), path))
      return "--witness " + name + ": not a witness of this level, left as it is";
  }
  const std::filesystem::path first = WitnessFile(dir, path, 0);
  std::string error;
  if (!GrowingOutputFile::Prepare(first, error))
    return "--witness " + QuoteForLine(first.string(), kMaxQuotedPathBytes) + ": " + error;
  return "";
}

/// Writes the witness of `trap` of the level at `path` to `file` (see WriteOutputFile);
/// empty, or one line saying why not.
std::string WriteWitness(const std::filesystem::path& file, const std::string& path,
                         const TrapFinding& trap, const std::string& where) {
  // Checked again here: a level earlier in the same run may have written this name.
  std::error_code ec;
  if (std::filesystem::exists(file, ec) && !IsWitnessOf(file, path))
    return "cannot write the witness " + QuoteForLine(file.string(), kMaxQuotedPathBytes) +
           ": not a witness of this level, left as it is";
  const std::string error =
      WriteOutputFile(file, FormatScript(trap.witness, WitnessHead(path).substr(2) + where));
  if (error.empty()) return "";
  return "cannot write the witness " + QuoteForLine(file.string(), kMaxQuotedPathBytes) + ": " +
         error;
}

int ProveOne(const std::string& path, const ProveOptions& options) {
  std::string error;
  std::optional<LevelData> level = ReadPlayableLevel(path, error);
  if (!level) {
    std::fprintf(stderr, "kolo-level prove: %s\n", error.c_str());
    return kBadInput;
  }
  const std::string name = QuoteForLine(path, kMaxQuotedPathBytes);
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
  bool witnessFailed = false;
  for (size_t k = 0; k < result.traps.size(); ++k) {
    const TrapFinding& t = result.traps[k];
    const std::string where = "cell " + CellText(t.cell);
    std::string witness;
    if (options.witnessDir) {
      const std::filesystem::path file = WitnessFile(*options.witnessDir, path, k);
      if (const std::string failed = WriteWitness(file, path, t, where); failed.empty()) {
        witness = " (witness " + QuoteForLine(file.string(), kMaxQuotedPathBytes) + ")";
      } else {
        std::fprintf(stderr, "kolo-level prove: %s\n", failed.c_str());
        witness = " (the witness could not be written)";
        witnessFailed = true;
      }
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
      return witnessFailed ? kBadInput : kTrapped;
    case ProveResult::Verdict::Undecided:
      break;
  }
  std::printf("%s: undecided after %.1f s: %d of %d places settled (%lld states); left:\n",
              name.c_str(), p.seconds, p.settled, p.classes, p.states);
  for (size_t k = 0; k < result.left.size() && k < kLeftLines; ++k)
    std::printf("%s:   %s\n", name.c_str(), result.left[k].c_str());
  if (result.left.size() > kLeftLines)
    std::printf("%s:   and %zu more\n", name.c_str(), result.left.size() - kLeftLines);
  return witnessFailed ? kBadInput : kUndecided;
}

}  // namespace

int RunProve(const ProveOptions& options) {
  if (options.witnessDir) {
    std::error_code ec;
    std::filesystem::create_directories(*options.witnessDir, ec);
    if (!std::filesystem::is_directory(*options.witnessDir, ec))
      return Fail("--witness " + QuoteForLine(*options.witnessDir, kMaxQuotedPathBytes) +
                  ": not a folder that can be made");
    // Checked before any search: a pipe would block the run once a trap is found.
    for (const std::string& path : options.levels) {
      if (const std::string refused = RefuseWitnesses(*options.witnessDir, path); !refused.empty())
        return Fail(refused);
    }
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
