/*
 * Turns the arguments into a SimOptions by way of one CLI11 description, built by Describe. Parse
 * reads the arguments with it and SimUsage prints its help, so the options accepted and the
 * options explained come from the same place. The description's callbacks write straight into the
 * caller's variables; Parse then checks which options may go together.
 */
#include "sim_options.hpp"

#include <charconv>
#include <memory>

#include "command_line.hpp"
#include "kolo_version.hpp"
#include "store/line_text.hpp"

namespace kolo::sim {

namespace {

// The help of kolo-sim, in one place.
constexpr const char* kSynopsis =
    R"(Usage: kolo-sim --level LEVEL.json [--save SAVE.json] [--inputs INPUTS.txt] [--steps N]
  or:  kolo-sim --replay RECORD.txt [--steps N])";

constexpr const char* kDescription =
    R"(Runs the rules of one level without a window and prints the ball's state as one line of
compact JSON per step: step 0 after the start of the game, step k after the k-th step.)";

// The step limit and the file size are written out by hand here: a change of SimOptions::kMaxSteps
// or of the size limit for input files has to be repeated in this text.
constexpr const char* kFooter =
    R"(Input script: one instruction a line, keys held and an optional repeat count:
  R 40   hold right for 40 steps      UR     one step holding up and right
  . 30   30 steps holding nothing     -      one step holding nothing
Keys are U, D, L, R in any order; # starts a comment; blank lines are skipped. A script
holds at most 1000000000 steps in total.

Each file must be a regular file of at most 16 MB (no pipes, devices or folders).

Exit status:
  0  the run was printed
  2  bad arguments or an unusable level, saved game, script or record (one line on
     standard error))";

// Accepts plain decimal digits and nothing else: from_chars takes no leading space or plus sign,
// and the end check turns down "10x". 1000000000 passes, 1000000001 does not, and a number too
// large for 64 bits fails through `ec`. `steps` may be written even when the result is false.
bool ParseSteps(const std::string& text, uint64_t& steps) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), steps);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() &&
         steps <= SimOptions::kMaxSteps;
}

// The callbacks hold references to `o` and `haveLevel`, so both must outlive the returned app.
// `haveLevel` is separate because an empty `levelPath` cannot tell a missing option from an empty
// value.
std::unique_ptr<CLI::App> Describe(SimOptions& o, bool& haveLevel) {
  auto app = cli::MakeApp("kolo-sim", kSynopsis, kDescription, kFooter);
  CLI::App& a = *app;
  cli::AddValue(a, "--level", "F", "the level file ({\"value\": {...level record...}})",
                [&o, &haveLevel](const std::string& value) {
                  o.levelPath = value;
                  haveLevel = true;
                  return std::string();
                });
  cli::AddText(a, "--save", "F",
               "a saved game: the JSON stored under \"SAVE_KEY\";\n"
               "unreadable JSON counts as no saved game",
               o.savePath);
  cli::AddText(a, "--inputs", "F", "the input script; without it no key is held", o.inputsPath);
  cli::AddText(a, "--replay", "F",
               "a run recorded by kolo --record: the level and saved\n"
               "game named in its header, its steps as the inputs, its\n"
               "revives where they came",
               o.replayPath);
  cli::AddValue(a, "--steps", "N",
                "steps to run after the start; without it, as many as\n"
                "the script holds; steps past the script's end hold no key",
                [&o](const std::string& value) {
                  // Read into a local first, so that a refused number never reaches `o.steps`. The
                  // returned text is the error; an empty one accepts the value.
                  uint64_t steps = 0;
                  if (!ParseSteps(value, steps))
                    return "--steps \"" + QuoteForLine(value) +
                           "\" is not a whole number from 0 to " +
                           std::to_string(SimOptions::kMaxSteps);
                  o.steps = steps;
                  return std::string();
                });
  return app;
}

}  // namespace

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
  SimOptions options;
  bool haveLevel = false;
  auto app = Describe(options, haveLevel);
  const cli::Reading read = cli::Read(*app, args, [](const CLI::App&, const std::string& argument) {
    return "unknown argument \"" + QuoteForLine(argument) + "\" (try --help)";
  });
  switch (read.kind) {
    case cli::Reading::Kind::kHelp:
    case cli::Reading::Kind::kVersion: {
      // A fresh object, so that options read before --help or --version do not come back with it.
      SimOptions asked;
      (read.kind == cli::Reading::Kind::kHelp ? asked.help : asked.version) = true;
      return asked;
    }
    case cli::Reading::Kind::kRefused:
      error = read.text;
      return std::nullopt;
    case cli::Reading::Kind::kRun:
      break;
  }
  // --steps is left out of this check: it may cut a replay short or run on past its end.
  if (options.replayPath && (haveLevel || options.savePath || options.inputsPath)) {
    error = "--replay takes the level, save and inputs from the record: give none of them";
    return std::nullopt;
  }
  // With --replay `levelPath` is still empty on return; the caller takes it from the record.
  if (!haveLevel && !options.replayPath) {
    error = "--level LEVEL.json is required (try --help)";
    return std::nullopt;
  }
  return options;
}

std::string SimUsage() {
  SimOptions ignored;
  bool haveLevel = false;
  return Describe(ignored, haveLevel)->help();
}

std::string SimVersion() {
  return std::string("kolo-sim ") + kKoloVersion;
}

}  // namespace kolo::sim
