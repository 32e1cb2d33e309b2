// kolo-level: the level designer's tool. Checks levels against the rules a level must keep,
// searches for a solution script, draws a level with the game's own art, and carries levels
// to and from the Tiled editor. Its command line and help are all here.

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "asset_folder.hpp"
#include "check/check_command.hpp"
#include "command_line.hpp"
#include "solve/prove_command.hpp"
#include "solve/solve_command.hpp"
#include "store/line_text.hpp"
#include "tiled/tiled_command.hpp"
#ifdef KOLO_LEVEL_DRAW
#include "draw/draw_command.hpp"
#include "engine/log.hpp"
#endif

namespace {

// Also returned when the assets folder is not found, so it covers bad input in general and not
// just a wrong command line.
constexpr int kUsageError = 2;

// The usage of all verbs together; each verb repeats its own line in its Add function, so a
// changed option has to be edited in both places.
constexpr const char* kSynopsis = R"(Usage: kolo-level check FILE...
  or:  kolo-level solve FILE [--budget SECONDS] [-o SCRIPT]
                         [--from COL ROW [--form small|large] [--gravity up|down]]
  or:  kolo-level prove FILE... [--budget SECONDS] [--witness DIR]
  or:  kolo-level draw FILE -o OUT.png [--scale N] [--assets DIR]
  or:  kolo-level export-tiled FILE -o MAP.tmj [--assets DIR]
  or:  kolo-level import-tiled MAP.tmj -o FILE
  or:  kolo-level COMMAND --help)";

constexpr const char* kDescription =
    R"(The level designer's tool: checks levels against the rules a level must keep, searches
for a solution, draws a level with the game's own art, and carries levels to and from the
Tiled editor.)";

// Sums up the verbs' own status texts below; a changed return code has to be changed in both.
constexpr const char* kFooter = R"(Exit status:
  0  every rule holds, the level is solved or proven, the file is written
  1  a rule is broken (check, import-tiled), solve gives up, or prove finds a trap
     or a ring or exit never reached
  2  a bad argument, or a file that cannot be read, mapped or written (one line on
     standard error)
  3  prove ran out of its budget undecided
  4  an internal error (one line on standard error))";

/// Apart from prove's "undecided" (3), so that a script never takes one for the other.
constexpr int kInternalError = 4;

constexpr const char* kCheckText =
    R"(Checks each level against the rules a level must keep: one line per broken rule,
"FILE: cell (i, j): rule"; warnings start "warning:".)";
constexpr const char* kCheckStatus =
    R"(Exit status: 0 when every rule holds, 1 when one is broken, 2 when a file cannot be
read.)";

constexpr const char* kSolveText =
    R"(Searches held-key moves on the game's rules for a kolo-sim input script that passes the
level with every ring, from the start or, with --from, from a ball placed at rest with its
top-left at a cell's (in the level's start form unless --form says, under a fresh gravity
bonus with --gravity up). Progress goes to standard error, the script to SCRIPT (a new or
a regular file) or standard output. It stops when it runs out of states ("no way: all N
states searched") or of budget, naming the rings or the exit it could not reach.)";
constexpr const char* kSolveStatus =
    R"(Exit status: 0 when solved, 1 when it gives up, 2 for a bad argument or level.)";

constexpr const char* kProveText =
    R"(Decides whether each level can trap a player: a state the ball reaches in play from
which no input finishes. One line per trap (with --witness, its kolo-sim script from the
start into it goes to DIR) or ring or exit never reached, or that the level is proven.)";
// The 300 here is only text: without --budget, AddProve leaves the value in ProveOptions
// untouched, so the two must agree.
constexpr const char* kProveStatus =
    R"(Exit status: 0 when every level is proven, 1 when one can trap, 2 when a file cannot be
read or a witness written, 3 when the budget (default 300 s a level) ran out undecided.)";

constexpr const char* kDrawText =
    R"(Draws the whole level as the game shows it at its start, with its own art; the start
cell's ball box is outlined in magenta, each moving spike's patrol rectangle in orange.
OUT.png must be a new or a regular file.)";
constexpr const char* kDrawStatus =
    R"(Exit status: 0 when drawn, 2 for a bad argument or level, or a picture not written.)";

constexpr const char* kExportText =
    R"(Writes the level as a map for the Tiled editor, with the tileset kolo_tiles.tsj and its
atlas beside it.)";
constexpr const char* kExportStatus =
    R"(Exit status: 0 when written, 2 when the level cannot be read or the map written.)";

constexpr const char* kImportText =
    R"(Reads a Tiled map back as a level, holds it to every check rule and writes it, laid out
like the shipped files, only when none is broken.)";
constexpr const char* kImportStatus =
    R"(Exit status: 0 when written, 1 when a rule is broken, 2 when the map cannot be read or
mapped.)";

// For echoing a rejected argument inside a one-line message; it goes through QuoteForLine with the
// same length limit as paths.
std::string Quoted(const std::string& text) {
  return "\"" + kolo::QuoteForLine(text, kolo::kMaxQuotedPathBytes) + "\"";
}

/// The one file a verb reads: refusals for none and for more.
std::string OneFile(const std::vector<std::string>& files, const char* what, const char* many) {
  // `what` is completed to a sentence, "level file" giving "no level file given", while `many` is
  // already a whole line. Exactly one file returns an empty string, which means no refusal.
  if (files.empty()) return std::string("no ") + what + " given";
  if (files.size() > 1) return many;
  return {};
}

/// The command line of one verb: what it reads, and what it runs once read.
struct Verb {
  // Not owned: the command belongs to Tool::app and lives as long as it.
  CLI::App* command = nullptr;
  /// After reading: a refusal line, or empty.
  std::function<std::string()> check;
  // Called only after `check` returned an empty line, so it may take the first file and a required
  // output path without testing them again.
  std::function<int()> run;
};

// Everything one command line fills in. The option callbacks and the verbs' functions hold
// references to this object, so it must stay where it is from Describe until the verb has run.
// Verbs share `files` and `out` because only one verb runs in a process.
struct Tool {
  std::unique_ptr<CLI::App> app;
  // Keyed by the command the reader reports back, which is how Run gets from the parsed line to
  // its verb.
  std::map<const CLI::App*, Verb> verbs;
  std::vector<std::string> files;
  // Required by draw, export-tiled and import-tiled; solve keeps its optional script path in
  // `solve` instead.
  std::optional<std::string> out;
  std::optional<std::string> assets;
  int scale = 1;
  kolo::level::SolveOptions solve;
  // The three parts of a placed ball stay optional until solving starts, because the options may
  // come in any order and AddSolve has to tell a missing one from a default.
  std::optional<kolo::level::Cell> fromCell;
  std::optional<kolo::BallForm> fromForm;
  std::optional<bool> fromGravityUp;
  kolo::level::ProveOptions prove;
};

/// Drawing's largest scale (PictureOptions::kMaxScale, where the engine is built).
constexpr int kMaxDrawScale = 8;
#ifdef KOLO_LEVEL_DRAW
// The number is repeated because PictureOptions is only included in builds with the engine; this
// stops such a build when the two differ.
static_assert(kolo::level::PictureOptions::kMaxScale == kMaxDrawScale);
#endif

void AddAssets(Tool& t, CLI::App& command) {
  kolo::cli::AddText(command, "--assets", "DIR",
                     "the game's assets (default: $KOLO_ASSETS, else the\n"
                     "game's data beside this program, as kolo finds them)",
                     t.assets);
}

/// The assets folder as kolo finds it; nullopt after saying why not, as `verb`.
std::optional<std::filesystem::path> FindAssets(const Tool& t, const char* verb) {
  std::string error;
  std::optional<std::filesystem::path> found = kolo::cli::FindAssets(
      kolo::cli::ThisProgramsAssetSearch(t.assets ? std::optional<std::filesystem::path>(*t.assets)
                                                  : std::nullopt),
      error);
  if (!found) std::fprintf(stderr, "kolo-level %s: %s\n", verb, error.c_str());
  return found;
}

/// The refusal of a verb reading one file and writing one (-o).
std::function<std::string()> InAndOut(Tool& t, const char* what, const char* many,
                                      const char* noOut) {
  // The lambda runs after the command line is read, so it captures `t` by reference; the texts are
  // kept as bare pointers and have to be literals or live as long. The file count is refused
  // before a missing -o.
  return [&t, what, many, noOut] {
    std::string refused = OneFile(t.files, what, many);
    if (refused.empty() && !t.out) refused = noOut;
    return refused;
  };
}

void AddCheck(Tool& t) {
  CLI::App* c = kolo::cli::AddCommand(*t.app, "check", "check levels against the rules",
                                      "Usage: kolo-level check FILE...", kCheckText, kCheckStatus);
  kolo::cli::AddArguments(*c, "FILE", "the level files", t.files);
  t.verbs[c] = {c, [&t] { return t.files.empty() ? "no level file given" : ""; },
                [&t] { return kolo::level::RunCheck(t.files); }};
}

// Declares solve. Each value callback returns an empty string to accept and a refusal line
// otherwise, and stores its result only once the value has passed; what depends on several options
// together waits for the verb's check.
void AddSolve(Tool& t) {
  CLI::App* c =
      kolo::cli::AddCommand(*t.app, "solve", "search for a solution script",
                            "Usage: kolo-level solve FILE [--budget SECONDS] [-o SCRIPT]\n"
                            "                        [--from COL ROW [--form small|large] "
                            "[--gravity up|down]]",
                            kSolveText, kSolveStatus);
  kolo::cli::AddArguments(*c, "FILE", "the level file", t.files);
  kolo::cli::AddValue(*c, "--budget", "SECONDS", "give up after SECONDS (default 60)",
                      [&t](const std::string& value) {
                        double seconds = 0;
                        const char* end = value.data() + value.size();
                        const auto [at, ec] = std::from_chars(value.data(), end, seconds);
                        // from_chars stops at the first character it cannot use, so "60s" leaves
                        // `at` before the end and is refused. NaN would pass both range
                        // comparisons, hence isfinite. The limit in the message is written out by
                        // hand and has to follow kMaxBudgetSeconds.
                        if (ec != std::errc() || at != end || !std::isfinite(seconds) ||
                            seconds <= 0 || seconds > kolo::level::SolveOptions::kMaxBudgetSeconds)
                          return "--budget wants seconds above 0 and at most 86400, not " +
                                 Quoted(value);
                        t.solve.budgetSeconds = seconds;
                        return std::string();
                      });
  kolo::cli::AddText(*c, "-o", "SCRIPT", "write the script to SCRIPT", t.solve.outPath);
  kolo::cli::AddValues(
      *c, "--from", "COL ROW", 2, "start from a ball placed at a cell",
      [&t](const std::vector<std::string>& values) {
        if (values.size() != 2) return std::string("--from wants a column and a row");
        int cell[2] = {0, 0};
        for (size_t k = 0; k < 2; ++k) {
          const std::string& v = k < values.size() ? values[k] : std::string();
          const auto [at, ec] = std::from_chars(v.data(), v.data() + v.size(), cell[k]);
          // Both values must be whole numbers from 0 to 32767: "12x" fails on the leftover
          // character, "-1" on the sign. Whether the cell lies in the map cannot be told here,
          // since no level has been read yet.
          if (ec != std::errc() || at != v.data() + v.size() || cell[k] < 0 || cell[k] > 0x7FFF)
            return "--from wants a column and a row, whole numbers from 0, not " + Quoted(v);
        }
        t.fromCell = kolo::level::Cell{cell[0], cell[1]};
        return std::string();
      });
  kolo::cli::AddValue(
      *c, "--form", "small|large", "the placed ball's form", [&t](const std::string& value) {
        if (value != "small" && value != "large")
          return "--form wants small or large, not " + Quoted(value);
        t.fromForm = value == "large" ? kolo::BallForm::LargeBall : kolo::BallForm::SmallBall;
        return std::string();
      });
  kolo::cli::AddValue(*c, "--gravity", "up|down", "the placed ball's gravity",
                      [&t](const std::string& value) {
                        if (value != "up" && value != "down")
                          return "--gravity wants up or down, not " + Quoted(value);
                        // Stored for "down" as well, so that the option counts as given even when
                        // it names the default.
                        t.fromGravityUp = value == "up";
                        return std::string();
                      });
  t.verbs[c] = {c,
                [&t] {
                  // These test whether the options were given, not their values: --gravity down
                  // without --from is refused too. When both are present the message names --form.
                  if (!t.fromCell && (t.fromForm || t.fromGravityUp))
                    return std::string(t.fromForm ? "--form" : "--gravity") +
                           " places the ball of --from, which is missing";
                  return OneFile(t.files, "level file", "one level file at a time");
                },
                [&t] {
                  t.solve.levelPath = t.files.front();
                  if (t.fromCell) {
                    kolo::level::BallPlacement place;
                    place.cell = *t.fromCell;
                    place.gravityUp = t.fromGravityUp.value_or(false);
                    place.form = t.fromForm.value_or(kolo::BallForm::SmallBall);
                    t.solve.from = place;
                    // Without --form the ball takes the level's own start form, which is not known
                    // until the level is read; the flag passes that on, and SmallBall above is
                    // only a filler.
                    t.solve.fromStartForm = !t.fromForm;
                  }
                  return kolo::level::RunSolve(t.solve);
                }};
}

void AddProve(Tool& t) {
  CLI::App* c =
      kolo::cli::AddCommand(*t.app, "prove", "decide whether a level can trap a player",
                            "Usage: kolo-level prove FILE... [--budget SECONDS] [--witness DIR]",
                            kProveText, kProveStatus);
  kolo::cli::AddArguments(*c, "FILE", "the level files", t.files);
  kolo::cli::AddValue(
      *c, "--budget", "SECONDS", "stop undecided after SECONDS a level (default 300)",
      [&t](const std::string& value) {
        // The same limits as solve's --budget, but the time is for each level and not for the
        // whole run.
        double seconds = 0;
        const char* end = value.data() + value.size();
        const auto [at, ec] = std::from_chars(value.data(), end, seconds);
        if (ec != std::errc() || at != end || !std::isfinite(seconds) || seconds <= 0 ||
            seconds > kolo::level::SolveOptions::kMaxBudgetSeconds)
          return "--budget wants seconds above 0 and at most 86400, not " + Quoted(value);
        t.prove.budgetSeconds = seconds;
        return std::string();
      });
  kolo::cli::AddText(*c, "--witness", "DIR", "write each trap's script into DIR",
                     t.prove.witnessDir);
  t.verbs[c] = {c, [&t] { return t.files.empty() ? "no level file given" : ""; },
                [&t] {
                  // Filled in here and not while declaring, since `files` is still empty at that
                  // time.
                  t.prove.levels = t.files;
                  return kolo::level::RunProve(t.prove);
                }};
}

// Declares draw. Its options and help are there with or without the engine; only the Verb entry
// differs, so a build without it answers with a plain refusal.
void AddDraw(Tool& t) {
  CLI::App* c = kolo::cli::AddCommand(
      *t.app, "draw", "draw a level as the game shows it at its start",
      "Usage: kolo-level draw FILE -o OUT.png [--scale N] [--assets DIR]", kDrawText, kDrawStatus);
  kolo::cli::AddArguments(*c, "FILE", "the level file", t.files);
  kolo::cli::AddText(*c, "-o", "OUT.png", "the picture to write", t.out);
  kolo::cli::AddValue(*c, "--scale", "N", "N output pixels per level pixel (1..8, default 1)",
                      [&t](const std::string& value) {
                        int scale = 0;
                        const char* end = value.data() + value.size();
                        const auto [at, ec] = std::from_chars(value.data(), end, scale);
                        // Reading into an int refuses "2.5", as parsing stops at the point; 0 and
                        // 9 fail the range.
                        if (ec != std::errc() || at != end || scale < 1 || scale > kMaxDrawScale)
                          return "--scale wants a whole number 1.." +
                                 std::to_string(kMaxDrawScale) + ", not " + Quoted(value);
                        t.scale = scale;
                        return std::string();
                      });
  AddAssets(t, *c);
#ifdef KOLO_LEVEL_DRAW
  t.verbs[c] = {
      c,
      InAndOut(t, "level file", "one level file at a time", "no picture file given (-o OUT.png)"),
      [&t] {
        const std::optional<std::filesystem::path> assets = FindAssets(t, "draw");
        // FindAssets has already printed why, so only the status is left to return.
        if (!assets) return kUsageError;
        kolo::level::DrawOptions draw;
        draw.levelPath = t.files.front();
        draw.outPath = *t.out;
        draw.picture.assetsRoot = *assets;
        draw.picture.scale = t.scale;
        return kolo::level::RunDraw(draw);
      }};
#else
  // The check always refuses, so the second function is never run; it is there to complete the
  // Verb.
  t.verbs[c] = {c, [] { return "this build has no engine to draw with (KOLO_BUILD_ENGINE off)"; },
                [] { return kUsageError; }};
#endif
}

void AddTiled(Tool& t) {
  CLI::App* e = kolo::cli::AddCommand(
      *t.app, "export-tiled", "a level as a map for Tiled",
      "Usage: kolo-level export-tiled FILE -o MAP.tmj [--assets DIR]", kExportText, kExportStatus);
  kolo::cli::AddArguments(*e, "FILE", "the level file", t.files);
  kolo::cli::AddText(*e, "-o", "MAP.tmj", "the map to write", t.out);
  AddAssets(t, *e);
  CLI::App* i = kolo::cli::AddCommand(*t.app, "import-tiled", "a map from Tiled as a level",
                                      "Usage: kolo-level import-tiled MAP.tmj -o FILE", kImportText,
                                      kImportStatus);
  kolo::cli::AddArguments(*i, "MAP", "the map file", t.files);
  kolo::cli::AddText(*i, "-o", "FILE", "the level file to write", t.out);
  const auto check =
      InAndOut(t, "input file", "one file at a time", "no output file given (-o FILE)");
  // A function and not a value: `files` and `out` are filled after this line, and front() and
  // *t.out are valid only once the check has passed.
  const auto options = [&t] { return kolo::level::TiledOptions{t.files.front(), *t.out, {}}; };
  t.verbs[e] = {e, check, [&t, options] {
                  const std::optional<std::filesystem::path> assets = FindAssets(t, "export-tiled");
                  if (!assets) return kUsageError;
                  kolo::level::TiledOptions tiled = options();
                  // Only export looks for the assets; import passes this member empty.
                  tiled.assets = assets->string();
                  return kolo::level::RunExportTiled(tiled);
                }};
  t.verbs[i] = {i, check, [options] { return kolo::level::RunImportTiled(options()); }};
}

/// Every verb's options and help; the lambdas keep `t`, which outlives the reading.
void Describe(Tool& t) {
  // Has to come first: the Add functions hang their commands on this app.
  t.app = kolo::cli::MakeApp("kolo-level", kSynopsis, kDescription, kFooter);
  AddCheck(t);
  AddSolve(t);
  AddProve(t);
  AddDraw(t);
  AddTiled(t);
}

// Reads the command line, finds the verb and runs it, returning the exit status. The order of
// refusals is fixed: what the reader rejects comes first, then what the verb's own check rejects,
// and only then does the verb start work.
int Run(const std::vector<std::string>& args) {
  Tool t;
  Describe(t);
  const std::string usage = t.app->help();
  if (args.empty()) {
    std::fputs(usage.c_str(), stderr);
    return kUsageError;
  }
  // A bare "help" is no declared command, so it is answered before the reader could refuse it.
  if (args.size() == 1 && args[0] == "help") {
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  const kolo::cli::Reading read =
      kolo::cli::Read(*t.app, args, [&t](const CLI::App& command, const std::string& argument) {
        // The root app means no verb was recognised yet, so the stray word is taken for a command;
        // inside a verb it is called an option.
        return (&command == t.app.get() ? "unknown command " : "unknown option ") +
               Quoted(argument);
      });
  using Kind = kolo::cli::Reading::Kind;
  if (read.kind == Kind::kHelp || read.kind == Kind::kVersion) {
    std::fputs((read.text + (read.kind == Kind::kVersion ? "\n" : "")).c_str(), stdout);
    return 0;
  }
  // Not found when no verb was read; `read.command` is followed below only when it is one of the
  // keys.
  const auto verb = t.verbs.find(read.command);
  const std::string who =
      verb == t.verbs.end() ? "kolo-level" : "kolo-level " + read.command->get_name();
  std::string refused = read.kind == Kind::kRefused ? read.text : "";
  // Asked only if the reader had no complaint, as the verb's values may be incomplete otherwise.
  if (refused.empty() && verb != t.verbs.end()) refused = verb->second.check();
  if (!refused.empty()) {
    std::fprintf(stderr, "%s: %s\n", who.c_str(), refused.c_str());
    // With a known verb one line is enough; without one the whole usage follows, since the user
    // may not know the commands.
    if (verb == t.verbs.end()) std::fputs(usage.c_str(), stderr);
    return kUsageError;
  }
  // Reached when the arguments were accepted but named no verb.
  if (verb == t.verbs.end()) {
    std::fputs(usage.c_str(), stderr);
    return kUsageError;
  }
  return verb->second.run();
}

}  // namespace

// Turns any exception from Run into one line on standard error and status 4, kept apart from the
// verbs' own results.
int main(int argc, char** argv) {
  // Past a file size limit (ulimit -f) a write then fails with one line, the old file kept,
  // instead of the signal killing the program in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
#ifdef KOLO_LEVEL_DRAW
  // The tool keeps no data folder: what the engine says of the assets goes to standard
  // error, never into the player's kolo.log.
  kolo::engine::Log::StandardErrorOnly();
#endif
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kolo-level: internal error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kolo-level: internal error\n");
  }
  return kInternalError;
}
