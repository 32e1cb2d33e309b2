#include "store/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "store/line_text.hpp"

namespace kolo {

namespace {

/// Why `folder` cannot hold the player's data, or empty when it can as far as can be told
/// before its lock is opened.
std::string Unusable(const std::filesystem::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    if (errno == ENOENT) return "it does not exist";
    return std::string("it cannot be reached: ") + std::strerror(errno);
  }
  if (!S_ISDIR(info.st_mode)) return "it is not a folder";
  // The saved game and the scores are replaced by renames in the folder itself.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return std::string("it cannot be written: ") + std::strerror(errno);
  }
  return {};
}

}  // namespace

std::optional<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                      std::string& error, Refusal* refusal) {
  const std::filesystem::path file = folder / kFileName;
  std::string quoted(1, '"');
  quoted.append(QuoteForLine(folder.string(), kMaxQuotedPathBytes)).push_back('"');
  const auto unusable = [&](const std::string& why) {
    if (refusal != nullptr) *refusal = Refusal::Unusable;
    error = "the data folder " + quoted + " cannot be used: " + why;
    return std::nullopt;
  };
  if (std::string why = Unusable(folder); !why.empty()) return unusable(why);
  // O_NONBLOCK: a fifo put in the lock's place must not hang the start.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) {
    return unusable(std::string("cannot open its lock file ") + kFileName + ": " +
                    std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return unusable(std::string("its lock file ") + kFileName + " is not a regular file");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    ::close(fd);
    if (reason != EWOULDBLOCK)
      return unusable(std::string("cannot lock it: ") + std::strerror(reason));
    if (refusal != nullptr) *refusal = Refusal::InUse;
    error = "another kolo is already running on the data folder " + quoted;
    return std::nullopt;
  }
  return DataFolderLock(fd);
}

// Leaves -1 behind, so the destructor of the source does not close the descriptor.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // Gives up the lock held so far before taking over the other.
    if (_fd >= 0) ::close(_fd);
    _fd = std::exchange(other._fd, -1);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  // Closing the only descriptor of the open file drops the flock.
  if (_fd >= 0) ::close(_fd);
}

}  // namespace kolo
