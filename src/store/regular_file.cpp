#include "store/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <system_error>

namespace kolo {
namespace {

std::string ErrnoText(const char* what, int error) {
  return std::string(what) + ": " + std::system_category().message(error);
}

FileText Failed(std::string error) {
  return {FileText::Status::Failed, {}, std::move(error)};
}

/// Closes the descriptor when it leaves scope.
class ScopedDescriptor {
 public:
  explicit ScopedDescriptor(int fd) : _fd(fd) {}
  ScopedDescriptor(const ScopedDescriptor&) = delete;
  ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
  ~ScopedDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  int get() const { return _fd; }

 private:
  int _fd;
};

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a regular file";
  if (S_ISFIFO(mode)) return "a pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

}  // namespace

FileText ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  // Non-blocking: opening a pipe with no writer would otherwise wait forever. The type is
  // checked on the opened descriptor, so nothing can be swapped in between.
  ScopedDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {FileText::Status::Missing, {}, {}};
    return Failed(ErrnoText("cannot open", errno));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Failed(ErrnoText("cannot inspect", errno));
  if (!S_ISREG(info.st_mode)) return Failed(KindOf(info.st_mode));
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) return Failed(tooLarge);
  FileText result{FileText::Status::Read, {}, {}};
  try {
    // The size is only a hint: the file may grow or shrink while it is read.
    result.text.resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), maxBytes) + 1);
  } catch (const std::bad_alloc&) {
    return Failed("out of memory");
  }
  std::size_t used = 0;
  for (;;) {
    if (used == result.text.size()) {
      if (used > maxBytes) return Failed(tooLarge);
      try {
        result.text.resize(std::min(used * 2, maxBytes + 1));
      } catch (const std::bad_alloc&) {
        return Failed("out of memory");
      }
    }
    const ssize_t count = ::read(fd.get(), result.text.data() + used, result.text.size() - used);
    if (count < 0) {
      if (errno == EINTR) continue;
      return Failed(ErrnoText("cannot read", errno));
    }
    if (count == 0) break;
    used += static_cast<std::size_t>(count);
  }
  if (used > maxBytes) return Failed(tooLarge);
  result.text.resize(used);
  return result;
}

std::string RefuseOutputFile(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};  // nothing there, or the writer will say why
  if (S_ISREG(info.st_mode)) return {};
  return KindOf(info.st_mode);
}

}  // namespace kolo
