#include "engine/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "engine/data_folder.hpp"
#include "store/line_text.hpp"
#include "store/regular_file.hpp"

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

std::string Quoted(const std::filesystem::path& file) {
  return QuoteForLine(file.string(), kMaxQuotedPathBytes);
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

void Log::StandardErrorOnly() {
  std::lock_guard lock(LogMutex());
  if (LogFile() != nullptr) std::fclose(LogFile());
  LogFile() = nullptr;
  // As a file that could not be opened: never tried again until UseFolder or Reopen.
  OpenFailed() = true;
  GivenFolder().clear();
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
  std::error_code error;
  // A missing log (a first run) is fine; anything but a file in its place is never opened.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(current, error))) return;
  // Only a file is replaced by the rotation; anything else in the way stops it, and this run
  // writes no file rather than grow the old log without end.
  std::string why;
  const auto previousStatus = std::filesystem::symlink_status(previous, error);
  if (std::filesystem::exists(previousStatus) &&
      !std::filesystem::is_regular_file(previousStatus)) {
    const std::string kind = RefuseOutputFile(previous);
    why = Quoted(previous) + " is " + (kind.empty() ? std::string("a link") : kind);
  } else {
    // rename replaces the older file in one step.
    std::filesystem::rename(current, previous, error);
    if (error) why = "cannot rename it to " + Quoted(previous) + ": " + error.message();
  }
  if (why.empty()) return;
  OpenFailed() = true;
  const std::string line = "Log: cannot start a new " + Quoted(current) + ": " + why +
                           "; this run logs to standard error only";
  std::fprintf(stderr, "%s\n", line.c_str());
}

std::filesystem::path Log::FilePath() {
  std::lock_guard lock(LogMutex());
  return LogPath();
}

}  // namespace kolo::engine
