#include "engine/log.hpp"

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

bool& OpenFailed() {
  static bool failed = false;
  return failed;
}

}  // namespace

void Log::Write(std::string_view line) {
  std::lock_guard lock(LogMutex());
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::FILE*& file = LogFile();
  if (file == nullptr && !OpenFailed()) {
    file = std::fopen(FilePath().c_str(), "a");
    // Tried once: a read-only home must not cost an open attempt per line.
    OpenFailed() = (file == nullptr);
  }
  if (file != nullptr) {
    std::fprintf(file, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(file);
  }
}

void Log::Reopen() {
  std::lock_guard lock(LogMutex());
  if (LogFile() != nullptr) std::fclose(LogFile());
  LogFile() = nullptr;
  OpenFailed() = false;
}

std::filesystem::path Log::FilePath() {
  return DataFolder() / "kolo.log";
}

}  // namespace kolo::engine
