/*
 * Carries out the steps of replacing a file whole: make a temporary file beside the target, write
 * it, sync it and check its size, close it, rename it over the target, sync the folder. The steps
 * can be called one by one, or through ReplaceWholeFile, which runs them in this order and stops
 * at the first failure. The order matters: with the rename before the file's sync, a power cut
 * could leave the target's name on incomplete contents.
 */
#include "store/file_steps.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <system_error>
#include <utility>

namespace kolo::file_steps {

// Leaving -1 behind keeps the moved-from object from closing the same descriptor a second time.
Descriptor::Descriptor(Descriptor&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (_fd >= 0) ::close(_fd);
    _fd = std::exchange(other._fd, -1);
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (_fd >= 0) ::close(_fd);
}

int Descriptor::Close() {
  const int result = ::close(_fd);
  // Cleared even after a failed close: Linux has released the number by then, and a second close
  // could hit a file another thread has just opened.
  _fd = -1;
  return result == 0 ? 0 : errno;
}

std::string ErrnoText(std::string_view what, int error) {
  return std::string(what) + ": " + std::system_category().message(error);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

std::string TemporaryPrefix(const std::filesystem::path& file) {
  long nameMax = ::pathconf(FolderOf(file).c_str(), _PC_NAME_MAX);
  // pathconf gives -1 when it cannot examine the folder or the folder has no fixed limit.
  if (nameMax <= 0) nameMax = NAME_MAX;
  // With a limit of 255, the infix and the six random characters take 11 bytes, which leaves 244
  // for the name.
  const std::size_t added = kTemporaryInfix.size() + 6;
  const auto longest = static_cast<std::size_t>(nameMax);
  const std::size_t room = longest > added ? longest - added : 0;
  std::string name = file.filename().string();
  if (name.size() > room) {
    // Cut before a character, not inside one: the name stays well-formed UTF-8.
    std::size_t cut = room;
    // Bytes of the form 10xxxxxx continue a character: if name[244] is one and name[243] starts
    // it, the cut moves from 244 to 243 and the character is dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
      --cut;
    name.resize(cut);
  }
  std::filesystem::path beside = file;
  beside.replace_filename(name);
  return beside.string() + std::string(kTemporaryInfix);
}

Descriptor CreateTemporaryBeside(const std::filesystem::path& file, mode_t mode,
                                 std::string& temporary, std::string& error) {
  // mkostemp overwrites the six X in place, so `temporary` holds the real name afterwards.
  temporary = TemporaryPrefix(file) + "XXXXXX";
  Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    error = ErrnoText("cannot create a temporary file beside it", errno);
    return fd;
  }
  // mkostemp makes it 0600; a program's output gets what any new file of the user gets.
  if ((mode & 07777) != 0600 && ::fchmod(fd.get(), mode & 07777) != 0) {
    error = ErrnoText("cannot set the permissions of the temporary file", errno);
    ::unlink(temporary.c_str());
    return Descriptor();
  }
  return fd;
}

std::string WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return ErrnoText("write", errno);
    }
    // After a short write, say 4 of 10 bytes, the next turn sends the remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::string SyncAndCheckSize(int fd, std::size_t size) {
  if (::fsync(fd) != 0) return ErrnoText("sync", errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return ErrnoText("inspect the written file", errno);
  if (static_cast<unsigned long long>(info.st_size) != size) {
    return "the written file holds " + std::to_string(info.st_size) + " bytes, not " +
           std::to_string(size);
  }
  return {};
}

std::string RenameIntoPlace(const std::string& temporary, const std::filesystem::path& file) {
  if (::rename(temporary.c_str(), file.c_str()) == 0) return {};
  // Saved first, because unlink may change errno.
  const int error = errno;
  ::unlink(temporary.c_str());
  return ErrnoText("cannot rename the new file into place", error);
}

std::string SyncFolder(const std::filesystem::path& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return ErrnoText("cannot open the folder to sync it", errno);
  if (::fsync(dir.get()) != 0) return ErrnoText("cannot sync the folder", errno);
  return {};
}

Replaced ReplaceWholeFile(const std::filesystem::path& file, std::string_view contents,
                          mode_t mode) {
  Replaced result;
  std::string temporary;
  Descriptor fd = CreateTemporaryBeside(file, mode, temporary, result.error);
  if (fd.get() < 0) return result;
  result.error = WriteAll(fd.get(), contents);
  if (result.error.empty()) result.error = SyncAndCheckSize(fd.get(), contents.size());
  if (const int closed = fd.Close(); result.error.empty() && closed != 0) {
    result.error = ErrnoText("close", closed);
  }
  if (!result.error.empty()) {
    ::unlink(temporary.c_str());
    return result;
  }
  result.error = RenameIntoPlace(temporary, file);
  if (!result.error.empty()) return result;
  // Set before the folder sync, so a caller can tell a failed sync from a failure that left the
  // old file in place.
  result.inPlace = true;
  // Without this the rename itself may not survive a power cut.
  result.error = SyncFolder(FolderOf(file));
  return result;
}

mode_t NewFileMode() {
  // Read where the kernel shows it: setting the mask to read it back would, for that
  // moment, leave the files another thread makes open to everyone.
  mode_t mask = 0;
  bool found = false;
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned value = 0;
    // Lines that do not start with the literal text make sscanf return 0, and reading goes on to
    // the next one.
    while (!found && std::fgets(line, sizeof line, status) != nullptr)
      found = std::sscanf(line, "Umask: %o", &value) == 1;
    std::fclose(status);
    mask = static_cast<mode_t>(value);
  }
  if (!found) {
    // umask can be read only by setting it, so the old mask is put back at once.
    mask = ::umask(0);
    ::umask(mask);
  }
  // A mask of 022 gives 0644.
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace kolo::file_steps
