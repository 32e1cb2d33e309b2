#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "store/file_steps.hpp"

namespace kolo {

// Every file a program makes for its user (a map, a tileset, a level, a picture, a script,
// a record, a screenshot) is written here, one way: a new file, or a regular file (or a
// link to one) replaced whole. Anything else at the path (a folder, a pipe, a device, a
// link to one of those) is refused before a byte is written: renaming over a pipe or a
// device node would replace it with a plain file, and opening a pipe no one reads blocks
// for ever. Check the path with `RefuseOutputFile` (store/regular_file.hpp) before the work
// whose result it takes, so that the refusal costs nothing.

/// Writes `contents` as the whole of `file`: refused, with nothing touched, when
/// `RefuseOutputFile` refuses the path; otherwise a temporary file beside the target gets
/// the bytes, is synced, its size checked, and renamed over the target, and the folder is
/// synced. A failure at any step keeps the old file as it was. Through a link, the file it
/// names is replaced and the link stays. A new file gets the permissions any new file of
/// the user gets; a replaced one keeps its own. Returns an empty string, or one line saying
/// what failed, without the path (the caller names it, quoted).
std::string WriteOutputFile(const std::filesystem::path& file, std::string_view contents);

/// Checks, before the work whose result it takes, that `file` can be written: refused as
/// `RefuseOutputFile` refuses it, or when no file can be made beside it (its folder is not
/// there or takes no new files). A file is made beside it and removed at once; the target
/// is not touched. Returns an empty string, or one line (no path), as `WriteOutputFile`.
std::string ProbeOutputFile(const std::filesystem::path& file);

/// An output written as it grows (a record, a line a step), kept whole at every moment:
/// `Begin` replaces the file with its first bytes as `WriteOutputFile` does, and keeps the
/// new file open; `Append` adds to it, and a game that is killed keeps what was appended.
/// Until the first `Begin` the old file stays as it is.
class GrowingOutputFile {
 public:
  /// Checks `file` as an output (`RefuseOutputFile`) and whether a file can be made
  /// beside it; nullopt with `error` set to one line (no path) when not. Writes nothing.
  static std::optional<GrowingOutputFile> Prepare(const std::filesystem::path& file,
                                                  std::string& error);

  /// Replaces the file with `first` (closing what was open); empty, or one line.
  std::string Begin(std::string_view first);
  /// Adds `bytes` to the file begun last; empty, or one line (also when none is begun).
  std::string Append(std::string_view bytes);

 private:
  explicit GrowingOutputFile(std::filesystem::path target) : _target(std::move(target)) {}

  std::filesystem::path _target;  ///< the file written, links resolved
  file_steps::Descriptor _open;
};

}  // namespace kolo
