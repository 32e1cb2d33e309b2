#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/program_run.hpp"
#include "../support/temp_folder.hpp"

namespace kolo::test {

/// One run of the kolo-sim binary: its exit status, its trace lines parsed, and what it
/// wrote to standard error.
struct SimRun {
  int exitCode = -1;
  std::vector<nlohmann::json> lines;
  int unparsedLines = 0;  ///< output lines that are not JSON (--help prints text)
  std::string rawOut;
  std::string err;

  /// The line of step k (lines are checked to be numbered 0, 1, 2, ...).
  const nlohmann::json& at(std::size_t step) const { return lines.at(step); }
};

/// How many lines `text` holds: its newlines, so a last line without one does not count.
inline int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

inline std::string DataFile(const std::string& name) {
  return std::string(KOLO_SIM_DATA_DIR) + "/" + name;
}

/// Runs kolo-sim with `args`; with a non-empty `script`, the script is written to a
/// file and passed as --inputs.
inline SimRun RunSim(std::vector<std::string> args, const std::string& script = "") {
  TempFolder folder("kolo-sim-test");
  if (!script.empty()) {
    args.push_back("--inputs");
    args.push_back(folder.Write("inputs.txt", script));
  }
  ProgramOutput output = RunProgram(folder, KOLO_SIM_EXE, args);
  SimRun run;
  run.exitCode = output.exitCode;
  run.rawOut = std::move(output.out);
  run.err = std::move(output.err);
  std::istringstream lines(run.rawOut);
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json parsed = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
      ++run.unparsedLines;
    } else {
      run.lines.push_back(std::move(parsed));
    }
  }
  return run;
}

/// Runs a fixture level from the data folder with an input script and a step count.
inline SimRun RunLevel(const std::string& level, const std::string& script, int steps) {
  return RunSim({"--level", DataFile(level), "--steps", std::to_string(steps)}, script);
}

}  // namespace kolo::test
