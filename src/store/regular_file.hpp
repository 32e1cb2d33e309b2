#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kolo {

/// What reading a whole file found.
struct FileText {
  enum class Status { Read, Missing, Failed };
  Status status = Status::Missing;
  std::string text;   ///< the bytes, when `status` is Read
  std::string error;  ///< one line without the path, when `status` is Failed
};

/// Largest file a reader of outside input takes unless it names a smaller cap.
inline constexpr std::size_t kMaxReadBytes = 64u << 20;

/// Reads the whole of `file` when it is a regular file of at most `maxBytes` bytes.
/// Missing only when nothing exists at the path (or a file stands where a folder on the
/// way should be). Failed, with one line saying why, for a folder, a pipe, a device or a
/// socket (refused at once: the open never blocks and nothing is read from them), for a
/// file that cannot be opened or read, and for one longer than `maxBytes` (at most
/// `maxBytes` + 1 bytes are read, even when the file grows meanwhile). Never throws for
/// outside input; the error line names no path, so the caller adds it, escaped.
FileText ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxReadBytes);

/// Why `file` cannot take a whole file written in its place, or empty when it can: nothing
/// stands at the path (the writer creates it), or a regular file does (the writer replaces
/// its bytes). For a folder, a pipe, a device or a socket the one line says which (opening
/// a pipe no one reads would block the writer forever). Links are followed. The line names
/// no path, so the caller adds it, escaped. Meant for output paths given from outside,
/// checked before the work whose result they take.
std::string RefuseOutputFile(const std::filesystem::path& file);

}  // namespace kolo
