#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolo::sim {

/// The command line of kolo-sim.
struct SimOptions {
  std::string levelPath;
  std::optional<std::string> savePath;
  std::optional<std::string> inputsPath;
  std::optional<uint64_t> steps;  ///< absent: as many as the script holds
  /// A run recorded by kolo: its header gives the level and the save, its lines the
  /// inputs (so it goes with none of --level, --save, --inputs).
  std::optional<std::string> replayPath;
  bool help = false;
  bool version = false;

  /// Largest --steps accepted.
  static constexpr uint64_t kMaxSteps = 1'000'000'000;

  /// Reads "--level F", "--save F", "--inputs F", "--replay F", "--steps N" and "--help"
  /// (each also as "--name=value"); `args` excludes the program name. nullopt with
  /// `error` set to one line on an unknown, repeated or incomplete option, a missing
  /// --level, or --replay with any of --level, --save, --inputs. --help and --version set
  /// `help` and `version` and read nothing else.
  static std::optional<SimOptions> Parse(const std::vector<std::string>& args, std::string& error);
};

/// The text of --help.
std::string SimUsage();

/// The line of --version: "kolo-sim VERSION".
std::string SimVersion();

}  // namespace kolo::sim
