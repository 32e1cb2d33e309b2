/*
 * Turns the argument list into a `SimOptions`, or into a one-line error at the first fault found.
 * Each argument is split at "=" if it has that form, checked against the known names, given its
 * value from the next argument if needed, tested for repetition and then stored. Rules that
 * concern several options together wait until all arguments are read, so the order of options does
 * not matter.
 */
#include "sim_options.hpp"

#include "store/line_text.hpp"

#include <charconv>

namespace kolo::sim {

namespace {

// Accepts digits only and needs all of the text to be used: "40" passes, while "", "-1", "+4", "4
// " and "12x" fail. A number too large for 64 bits is reported through `ec`, before the range
// test.
bool ParseSteps(const std::string& text, uint64_t& steps) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), steps);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() &&
         steps <= SimOptions::kMaxSteps;
}

}  // namespace

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
  SimOptions options;
  bool haveLevel = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Splits at the first "=", so "--level=a=b" gives the value "a=b". Only names with two dashes
    // are split.
    if (const std::size_t eq = name.find('=');
        name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    // Sets a flag and reads on, so a faulty argument after --help is still an error.
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (name != "--level" && name != "--save" && name != "--inputs" && name != "--steps" &&
        name != "--replay") {
      error = "unknown argument \"" + QuoteForLine(args[i]) + "\" (try --help)";
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken as it stands, even if it looks like an option: "--save --steps"
      // makes "--steps" the save path. Advancing `i` keeps it from being read again as a name.
      value = args[++i];
    }
    // `levelPath` is a plain string with no absent state, hence `haveLevel`. The optionals count
    // as given even when they hold 0 or an empty string.
    const bool repeated =
        (name == "--level" && haveLevel) || (name == "--save" && options.savePath) ||
        (name == "--inputs" && options.inputsPath) || (name == "--steps" && options.steps) ||
        (name == "--replay" && options.replayPath);
    if (repeated) {
      error = name + " given twice";
      return std::nullopt;
    }
    if (name == "--level") {
      options.levelPath = *value;
      haveLevel = true;
    } else if (name == "--save") {
      options.savePath = *value;
    } else if (name == "--inputs") {
      options.inputsPath = *value;
    } else if (name == "--replay") {
      options.replayPath = *value;
    } else {
      // Only --steps is left here, because the name check above let no other option through. A new
      // option needs its own branch before this one.
      uint64_t steps = 0;
      if (!ParseSteps(*value, steps)) {
        error = "--steps \"" + QuoteForLine(*value) + "\" is not a whole number from 0 to " +
                std::to_string(kMaxSteps);
        return std::nullopt;
      }
      options.steps = steps;
    }
  }
  // --steps is not in this list: it may shorten or lengthen a replay.
  if (options.replayPath && (haveLevel || options.savePath || options.inputsPath)) {
    error = "--replay takes the level, save and inputs from the record: give none of them";
    return std::nullopt;
  }
  if (!options.help && !haveLevel && !options.replayPath) {
    error = "--level LEVEL.json is required (try --help)";
    return std::nullopt;
  }
  return options;
}

// The limits in this text are written out by hand and must be changed together with `kMaxSteps`,
// `InputScript::kMaxTotalSteps` and the file size limit in the main program.
const char* SimUsage() {
  return R"(Usage: kolo-sim --level LEVEL.json [--save SAVE.json] [--inputs INPUTS.txt] [--steps N]
       kolo-sim --replay RECORD.txt [--steps N]

Runs the rules of one level without a window and prints the ball's state as one line of
compact JSON per step: step 0 after the start of the game, step k after the k-th step.

  --level F   the level file ({"value": {...level record...}})
  --save F    a saved game: the JSON stored under "SAVE_KEY"; unreadable JSON counts as
              no saved game
  --inputs F  the input script; without it no key is held
  --replay F  a run recorded by kolo --record: the level and saved game named in its
              header, its steps as the inputs, its revives where they came
  --steps N   steps to run after the start; without it, as many as the script holds;
              steps past the script's end hold no key

Input script: one instruction a line, keys held and an optional repeat count:
  R 40   hold right for 40 steps      UR     one step holding up and right
  . 30   30 steps holding nothing     -      one step holding nothing
Keys are U, D, L, R in any order; # starts a comment; blank lines are skipped. A script
holds at most 1000000000 steps in total.

Each file must be a regular file of at most 16 MB (no pipes, devices or folders).

Exit status: 0 on success, 2 with one line on standard error for bad arguments or an
unusable level file.
)";
}

}  // namespace kolo::sim
