#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kolo {

/// Keeps one game at a time on a data folder: an exclusive advisory lock (flock) on the
/// file "kolo.lock" in it, held for as long as this object lives. The kernel drops the
/// lock when the process ends however it ends, so a crash never leaves the folder locked.
///
/// Two games on one folder would each keep the store in memory, and the later flush would
/// silently drop what the other wrote (a high score, a saved game).
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "kolo.lock";

  /// Why the lock was not taken.
  enum class Refusal {
    InUse,     ///< another process holds it
    Unusable,  ///< the folder cannot hold the player's data at all
  };

  /// Takes the lock without waiting. nullopt with `error` set to one line, and `refusal`
  /// (when given) set, when another process holds it ("another kolo is already running on
  /// the data folder ...") or the folder cannot be used ("the data folder ... cannot be
  /// used: " and why: it does not exist, is not a folder, cannot be written, or its lock
  /// file cannot be opened or is not a regular file).
  static std::optional<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                               std::string& error, Refusal* refusal = nullptr);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  /// Lets go of the lock (the file stays: removing it would race with a game taking it).
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : _fd(fd) {}
  int _fd = -1;
};

}  // namespace kolo
