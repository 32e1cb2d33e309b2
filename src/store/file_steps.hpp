#pragma once

// The steps every write of a whole file in this layer takes, shared by the store's own
// files (`ReplaceFileDurably`) and the programs' outputs (`WriteOutputFile`,
// `GrowingOutputFile`): bytes go to a fresh temporary file beside the target, which is
// synced and checked before it is renamed over the target, and the folder is synced after.
// The error lines name no path: each caller says which file it was writing.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace kolo::file_steps {

/// The infix of the temporary files: "<file>.tmp-XXXXXX".
inline constexpr std::string_view kTemporaryInfix = ".tmp-";

/// The path of the temporary files beside `file` less their six random characters:
/// "<file>.tmp-", the file's name cut (before a character) where the whole would be longer
/// than the folder's file system takes a name, so that any name it takes can be written.
std::string TemporaryPrefix(const std::filesystem::path& file);

/// Closes a descriptor when it leaves scope, unless released.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : _fd(fd) {}
  Descriptor(Descriptor&& other) noexcept;
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();
  int get() const { return _fd; }
  /// Closes now; 0, or the errno of close, which can be the first word of a failed delayed
  /// write.
  int Close();

 private:
  int _fd = -1;
};

/// `what` and the text of `error`: "write: No space left on device".
std::string ErrnoText(std::string_view what, int error);

/// The folder a file lies in ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& file);

/// A new temporary file beside `file` with the permissions `mode`; its name in `temporary`.
/// An invalid descriptor and `error` set when it cannot be made.
Descriptor CreateTemporaryBeside(const std::filesystem::path& file, mode_t mode,
                                 std::string& temporary, std::string& error);

/// Writes all of `bytes`, retrying short writes; empty, or one line.
std::string WriteAll(int fd, std::string_view bytes);

/// Flushes the file to lasting storage and checks that it holds exactly `size` bytes: a
/// file system may accept writes it then cannot keep. Empty, or one line.
std::string SyncAndCheckSize(int fd, std::size_t size);

/// Renames `temporary` over `file`. Empty, or one line; when the rename fails the
/// temporary file is removed and `file` is untouched. (Sync the folder after it.)
std::string RenameIntoPlace(const std::string& temporary, const std::filesystem::path& file);

/// Syncs a folder, so that a rename in it survives a power cut. Empty, or one line.
std::string SyncFolder(const std::filesystem::path& folder);

/// What `ReplaceWholeFile` did.
struct Replaced {
  bool inPlace = false;  ///< the new file has replaced the old one (even if `error` is set)
  std::string error;     ///< one line, empty when every step worked
};

/// Every step in order: a temporary file beside `file` with permissions `mode`, the bytes,
/// a sync and the size check, the rename over `file`, and a sync of the folder. Before the
/// rename any failure removes the temporary file and leaves `file` as it was.
Replaced ReplaceWholeFile(const std::filesystem::path& file, std::string_view contents,
                          mode_t mode);

/// The permissions a program's new file gets: 0666 less the process's umask.
mode_t NewFileMode();

}  // namespace kolo::file_steps
