/*
 * Guards a data folder with an flock on a file inside it. Acquire opens the file, checks it and
 * locks it, and only then wraps the descriptor in an object. From there the descriptor has one
 * owner at a time: moves pass it on and the destructor closes it.
 */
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

std::optional<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                      std::string& error) {
  const std::filesystem::path file = folder / FILE_NAME;
  std::string quoted(1, '"');
  quoted.append(QuoteForLine(folder.string(), kMaxQuotedPathBytes)).push_back('"');
  // O_NONBLOCK: a fifo put in the lock's place must not hang the start.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) {
    error = "cannot open the lock of the data folder " + quoted + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  // Checked on the descriptor, not the path, so the file examined is the very one that gets
  // locked.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = "the lock of the data folder " + quoted + " is not a regular file";
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may overwrite errno.
    const int reason = errno;
    ::close(fd);
    error = reason == EWOULDBLOCK
                ? "another kolo is already running on the data folder " + quoted
                : "cannot lock the data folder " + quoted + ": " + std::strerror(reason);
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
