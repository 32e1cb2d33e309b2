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
  bool help = false;

  /// Largest --steps accepted.
  static constexpr uint64_t kMaxSteps = 1'000'000'000;

  /// Reads "--level F", "--save F", "--inputs F", "--steps N" and "--help" (each also as
  /// "--name=value"); `args` excludes the program name. nullopt with `error` set to one
  /// line on an unknown, repeated or incomplete option or a missing --level.
  static std::optional<SimOptions> Parse(const std::vector<std::string>& args, std::string& error);
};

/// The text of --help.
const char* SimUsage();

}  // namespace kolo::sim
