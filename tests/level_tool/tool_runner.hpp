#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kolo::test {

/// One run of the kolo-level binary: exit status, and its output split into lines.
struct ToolRun {
  int exitCode = -1;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

/// A private temporary folder for one test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kolo-level-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = _path / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  std::string PathOf(const std::string& name) const { return (_path / name).string(); }
  /// A named pipe no one reads or writes: opening it without O_NONBLOCK waits forever.
  std::string Fifo(const std::string& name) const {
    const std::string file = PathOf(name);
    if (mkfifo(file.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    return file;
  }

 private:
  std::filesystem::path _path;
};

inline std::string ToolPath() {
  return std::string(KOLO_BINARY_DIR) + "/app/kolo-level";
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

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

/// Runs kolo-level with `args`, its data folder (where the engine's log goes) a fresh
/// temporary one, so no test writes into the user's. With `seconds` above 0 the run is
/// stopped after that long, and its exit code is then timeout's 124: a run that could
/// hang fails its test instead.
inline ToolRun RunTool(const std::vector<std::string>& args, int seconds = 0) {
  TempFolder folder;
  std::string command = "KOLO_DATA_DIR=" + Quote(folder.PathOf("data")) + " ";
  if (seconds > 0) command += "timeout " + std::to_string(seconds) + " ";
  command += Quote(ToolPath());
  for (const std::string& arg : args) {
    command.push_back(' ');
    command.append(Quote(arg));
  }
  const std::string out = folder.PathOf("out.txt");
  const std::string err = folder.PathOf("err.txt");
  command.append(" >").append(Quote(out)).append(" 2>").append(Quote(err));
  const int status = std::system(command.c_str());
  ToolRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadLines(out);
  run.err = ReadLines(err);
  return run;
}

}  // namespace kolo::test
