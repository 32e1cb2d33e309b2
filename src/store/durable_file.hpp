#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kolo {

/// Where a file was moved by `MoveFileAside`, or why it was not.
struct MoveAsideResult {
  std::filesystem::path movedTo;  ///< empty when the file was not moved
  std::string error;              ///< one line, empty on success
};

/// Replaces `file` with `contents` so that a crash or kill at any moment leaves either
/// the old file or the new one whole: the bytes go to a fresh temporary file in the same
/// folder (created if missing), which is synced, closed, renamed over `file`, and then the
/// folder is synced. The new file is readable by the user only. Returns an empty string
/// on success, else one line naming what failed (the old file is then untouched and the
/// temporary file removed).
std::string ReplaceFileDurably(const std::filesystem::path& file, std::string_view contents);

/// Renames `file` to "<file>.<tag>-<UTC time>" (adding "-2", "-3"... when taken), never
/// replacing anything that exists, and syncs the folder.
MoveAsideResult MoveFileAside(const std::filesystem::path& file, std::string_view tag);

/// Writes `contents` (the file as it was read) as a new file "<file>.<tag>-<UTC time>"
/// beside `file`, named as `MoveFileAside` names, never replacing anything, synced with its
/// folder; `file` itself is not touched. `movedTo` is the copy.
MoveAsideResult CopyFileAside(const std::filesystem::path& file, std::string_view contents,
                              std::string_view tag);

/// Removes temporary files that `ReplaceFileDurably` left beside `file` when a process was
/// killed during a write. Errors are ignored: a leftover is only clutter.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& file);

/// Sets what runs, on the calling thread, each time `ReplaceFileDurably` has renamed a new
/// file into place or `MoveFileAside` has moved one (never after a failure that left the
/// old file untouched). A platform whose files live in memory until they are copied to
/// lasting storage (the browser) copies them from there. An empty function (the default)
/// runs nothing. Returns the previous one.
std::function<void()> SetDurableChangeHook(std::function<void()> hook);

}  // namespace kolo
