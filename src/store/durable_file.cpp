#include "store/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

namespace kolo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryInfix = ".tmp-";

std::function<void()>& DurableChangeHook() {
  static std::function<void()> hook;
  return hook;
}

void RaiseDurableChange() {
  if (DurableChangeHook()) DurableChangeHook()();
}

std::string ErrnoText(const std::string& what, int error) {
  return what + ": " + std::system_category().message(error);
}

/// Closes the descriptor when it leaves scope, unless released.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  int get() const { return _fd; }
  /// Closes now and reports the error of close, which can be the first word of a failed
  /// delayed write.
  int Close() {
    const int result = ::close(_fd);
    _fd = -1;
    return result;
  }

 private:
  int _fd;
};

std::string WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return ErrnoText("write", errno);
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::string SyncFolder(const fs::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return ErrnoText("open folder " + folder.string(), errno);
  if (::fsync(dir.get()) != 0) return ErrnoText("sync folder " + folder.string(), errno);
  return {};
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

/// Writes and syncs the temporary file; returns an error line or empty.
std::string WriteTemporary(const std::string& temporary, int fd, std::string_view contents) {
  FileDescriptor file(fd);
  if (auto error = WriteAll(file.get(), contents); !error.empty()) return error;
  if (::fsync(file.get()) != 0) return ErrnoText("sync " + temporary, errno);
  if (file.Close() != 0) return ErrnoText("close " + temporary, errno);
  return {};
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

/// Renames without replacing; falls back to link and unlink where the file system does
/// not offer the no-replace rename. Returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) return errno;
  return 0;
}

}  // namespace

std::string ReplaceFileDurably(const fs::path& file, std::string_view contents) {
  const fs::path folder = FolderOf(file);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "create folder " + folder.string() + ": " + ec.message();

  std::string temporary = file.string() + std::string(kTemporaryInfix) + "XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return ErrnoText("create a temporary file in " + folder.string(), errno);
  if (auto error = WriteTemporary(temporary, fd, contents); !error.empty()) {
    ::unlink(temporary.c_str());
    return error;
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return ErrnoText("rename " + temporary + " to " + file.string(), error);
  }
  // Without this the rename itself may not survive a power cut.
  std::string error = SyncFolder(folder);
  // The new file is in place even when the folder sync failed, so it is copied on.
  RaiseDurableChange();
  return error;
}

MoveAsideResult MoveFileAside(const fs::path& file, std::string_view tag) {
  const std::string base = file.string() + "." + std::string(tag) + "-" + UtcStamp();
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    fs::path target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    const int error = RenameNoReplace(file, target);
    if (error == EEXIST) continue;
    if (error != 0) return {{}, ErrnoText("rename to " + target.string(), error)};
    SyncFolder(FolderOf(file));
    RaiseDurableChange();
    return {std::move(target), {}};
  }
  return {{}, "no free name beside " + file.string()};
}

void RemoveLeftoverTemporaryFiles(const fs::path& file) {
  const std::string prefix = file.filename().string() + std::string(kTemporaryInfix);
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // mkostemp appends exactly six characters.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

std::function<void()> SetDurableChangeHook(std::function<void()> hook) {
  std::swap(DurableChangeHook(), hook);
  return hook;
}

}  // namespace kolo
