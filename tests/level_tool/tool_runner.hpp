#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/program_run.hpp"
#include "../support/temp_folder.hpp"

namespace kolo::test {

/// One run of the kolo-level binary: exit status, and its output split into lines.
struct ToolRun {
  int exitCode = -1;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

inline std::string ToolPath() {
  return std::string(KOLO_BINARY_DIR) + "/app/kolo-level";
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

/// `text` cut at each newline; a last line without one counts, an empty tail does not.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

/// Runs kolo-level with `args`, its data folder a fresh temporary one, so that a tool that
/// wrongly wrote there could never write into the user's. With `seconds` above 0 the run is
/// stopped after that long, and its exit code is then timeout's 124: a run that could
/// hang fails its test instead. `wrapper` goes before the program (see RunProgram).
inline ToolRun RunTool(const std::vector<std::string>& args, int seconds = 0,
                       const std::string& wrapper = "") {
  TempFolder folder("kolo-level-test");
  const ProgramOutput output = RunProgram(
      folder, ToolPath(), args, {{"KOLO_DATA_DIR", folder.PathOf("data")}}, seconds, wrapper);
  ToolRun run;
  run.exitCode = output.exitCode;
  run.out = SplitLines(output.out);
  run.err = SplitLines(output.err);
  return run;
}

}  // namespace kolo::test
