#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

/// A private temporary folder for one test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kolo-sim-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string DataFile(const std::string& name) {
  return std::string(KOLO_SIM_DATA_DIR) + "/" + name;
}

inline std::string Quote(const std::string& arg) {
  std::string quoted(1, '\'');
  for (char c : arg) {
    if (c == '\'') {
      quoted.append("'\\''");
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Runs kolo-sim with `args`; with a non-empty `script`, the script is written to a
/// file and passed as --inputs.
inline SimRun RunSim(std::vector<std::string> args, const std::string& script = "") {
  TempFolder folder;
  if (!script.empty()) {
    args.push_back("--inputs");
    args.push_back(folder.Write("inputs.txt", script));
  }
  std::string command = Quote(KOLO_SIM_EXE);
  for (const std::string& arg : args) {
    command.push_back(' ');
    command.append(Quote(arg));
  }
  const std::filesystem::path out = folder.path() / "out.txt";
  const std::filesystem::path err = folder.path() / "err.txt";
  command.append(" >").append(Quote(out.string())).append(" 2>").append(Quote(err.string()));
  const int status = std::system(command.c_str());
  SimRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.rawOut = ReadAll(out);
  run.err = ReadAll(err);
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
