#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <type_traits>

namespace kolo::bench {

/// VmHWM of this process, in kilobytes (-1 when /proc does not say).
inline long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

/// Runs `work` in a child process of its own, so that its peak memory and its set-up are
/// its alone, and hands its figures back through a pipe. `work` returns whether it did
/// what it was to do. False when the child failed, died, or sent nothing.
template <class Figures, class Work>
bool RunInChild(Work work, Figures& figures) {
  static_assert(std::is_trivially_copyable_v<Figures>, "sent as bytes through a pipe");
  int ends[2];
  if (::pipe(ends) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
  }
  if (child == 0) {
    ::close(ends[0]);
    Figures measured{};
    const bool done = work(measured);
    const bool sent = ::write(ends[1], &measured, sizeof measured) == sizeof measured;
    ::_exit(done && sent ? 0 : 1);
  }
  ::close(ends[1]);
  const bool read = ::read(ends[0], &figures, sizeof figures) == sizeof figures;
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kolo::bench
