#include "engine/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "engine/data_folder.hpp"

namespace kolo::engine {

namespace {

std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

// The open file, or null before the first line and after Reopen.
std::FILE*& LogFile() {
  static std::FILE* file = nullptr;
  return file;
}

// Opens the log for appending only when it is, or becomes, a regular file: a pipe put in
// its place would otherwise block the open until someone reads it.
std::FILE* OpenLogFile(const std::filesystem::path& path) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  struct stat info {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "a");
  if (file == nullptr) ::close(fd);
  return file;
}

bool& OpenFailed() {
  static bool failed = false;
  return failed;
}

// The folder UseFolder gave; empty: the environment's data folder.
std::filesystem::path& GivenFolder() {
  static std::filesystem::path folder;
  return folder;
}

// Under the log's lock.
std::filesystem::path LogPath() {
  const std::filesystem::path& given = GivenFolder();
  return (given.empty() ? DataFolder() : given) / "kolo.log";
}

}  // namespace

void Log::Write(std::string_view line) {
  std::lock_guard lock(LogMutex());
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::FILE*& file = LogFile();
  if (file == nullptr && !OpenFailed()) {
    file = OpenLogFile(LogPath());
    // Tried once: a read-only home must not cost an open attempt per line.
    OpenFailed() = (file == nullptr);
  }
  if (file != nullptr) {
    std::fprintf(file, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(file);
  }
}

void Log::UseFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(LogMutex());
  if (LogFile() != nullptr) std::fclose(LogFile());
  LogFile() = nullptr;
  OpenFailed() = false;
  GivenFolder() = folder;
}

void Log::Reopen() {
  std::lock_guard lock(LogMutex());
  if (LogFile() != nullptr) std::fclose(LogFile());
  LogFile() = nullptr;
  OpenFailed() = false;
  GivenFolder().clear();
}

void Log::StartRun() {
  std::lock_guard lock(LogMutex());
  if (LogFile() != nullptr) std::fclose(LogFile());
  LogFile() = nullptr;
  OpenFailed() = false;
  const std::filesystem::path current = LogPath();
  std::filesystem::path previous = current;
  previous += ".1";
  // rename replaces the older file in one step; a missing log (a first run) is fine.
  std::error_code ignored;
  if (std::filesystem::is_regular_file(current, ignored))
    std::filesystem::rename(current, previous, ignored);
}

std::filesystem::path Log::FilePath() {
  std::lock_guard lock(LogMutex());
  return LogPath();
}

}  // namespace kolo::engine
