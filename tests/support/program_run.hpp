#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "file_size_limit.hpp"
#include "temp_folder.hpp"

namespace kolo::test {

/// `arg` in single quotes for the shell, each quote inside written as '\''.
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

/// One finished run of a program: its exit status (-1 when it did not exit normally) and
/// all it wrote to standard output and standard error.
struct ProgramOutput {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Runs `program` with `args` through the shell, with the `environment` variables set for
/// it alone, and waits for it. Its output goes through the files "out.txt" and "err.txt"
/// in `scratch`, which are replaced. With `seconds` above 0 the run is stopped after that
/// long, and its exit code is then timeout's 124: a run that could hang fails its test
/// instead. `wrapper` goes first (e.g. `OnAFullDisk(4096)`).
inline ProgramOutput RunProgram(
    const TempFolder& scratch, const std::string& program, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& environment = {}, int seconds = 0,
    const std::string& wrapper = "") {
  // Through env(1), so that the variables reach the program past any wrapper.
  std::string command = wrapper;
  if (!environment.empty()) command.append("env ");
  for (const auto& [name, value] : environment)
    command.append(name).append("=").append(Quote(value)).append(" ");
  if (seconds > 0) command.append("timeout ").append(std::to_string(seconds)).append(" ");
  command.append(Quote(program));
  for (const std::string& arg : args) {
    command.push_back(' ');
    command.append(Quote(arg));
  }
  const std::string out = scratch.PathOf("out.txt");
  const std::string err = scratch.PathOf("err.txt");
  command.append(" >").append(Quote(out)).append(" 2>").append(Quote(err));
  const int status = std::system(command.c_str());
  const auto readAll = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  ProgramOutput run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readAll(out);
  run.err = readAll(err);
  return run;
}

}  // namespace kolo::test
