#pragma once

// The command lines of kolo, kolo-sim and kolo-level, read by one library (CLI11) with the
// conventions the three share:
// - every option is long ("--scale 3" or "--scale=3"; "--data-dir=" is an empty value),
//   kolo-level's "-o" aside, and each may be given once ("--scale given twice");
// - an option's value is read by the program's own reader as the option is met, in the
//   order of the command line, so its refusal is the program's own one line;
// - a flag takes no value ("--mute=yes" is an argument no option takes);
// - "--help" (also "-h") prints the help of the command it follows, "--version" the version.
// Every refusal is one line without control characters (arguments are quoted for a line).

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kolo::cli {

/// Reads an option's value: empty when taken, else the line refusing it.
using ValueReader = std::function<std::string(const std::string& value)>;

/// An app laid out as every Kolo program's help is: `synopsis` (its "Usage:" lines) and
/// `description` first, then the arguments, options and commands, then `footer`. It
/// answers --help and --version ("NAME VERSION", the project's version).
std::unique_ptr<CLI::App> MakeApp(const std::string& name, const std::string& synopsis,
                                  const std::string& description, const std::string& footer);

/// A verb of `app` with its own help (`kolo-level solve --help`), laid out the same way;
/// `summary` is its line in `app`'s list of commands.
CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& summary,
                     const std::string& synopsis, const std::string& description,
                     const std::string& footer);

/// An option taking one value, at most once; `read` runs on the value when it is met.
CLI::Option* AddValue(CLI::App& app, const std::string& name, const std::string& valueName,
                      const std::string& help, ValueReader read);

/// Values an option takes together (`--from COL ROW`).
using ValuesReader = std::function<std::string(const std::vector<std::string>& values)>;

/// An option taking up to `count` values, at most once; `read` runs on them (as many as
/// were given, at least one) when it is met.
CLI::Option* AddValues(CLI::App& app, const std::string& name, const std::string& valueNames,
                       int count, const std::string& help, ValuesReader read);

/// An option taking one value, stored as it stands, at most once.
CLI::Option* AddText(CLI::App& app, const std::string& name, const std::string& valueName,
                     const std::string& help, std::optional<std::string>& into);

/// A flag, at most once.
CLI::Option* AddFlag(CLI::App& app, const std::string& name, const std::string& help, bool& flag);

/// The arguments that are not options, in their order (files, mostly).
CLI::Option* AddArguments(CLI::App& app, const std::string& name, const std::string& help,
                          std::vector<std::string>& into);

/// What a command line came to.
struct Reading {
  enum class Kind { kRun, kHelp, kVersion, kRefused };
  Kind kind = Kind::kRun;
  /// kHelp: the help of the command it asked for; kVersion: the version line; kRefused:
  /// the refusal's line (without the program's name).
  std::string text;
  /// The command refused or asked for help (a verb, or the program itself).
  const CLI::App* command = nullptr;
};

/// Words the refusal of an argument that no option or argument list of `command` took
/// (quoting it for a line is the wording's).
using UnknownWording =
    std::function<std::string(const CLI::App& command, const std::string& argument)>;

/// Reads `args` (without the program's name) with `app`.
Reading Read(CLI::App& app, const std::vector<std::string>& args, const UnknownWording& unknown);

/// The verb chosen on `app`'s command line, or nullptr.
const CLI::App* ChosenCommand(const CLI::App& app);

}  // namespace kolo::cli
