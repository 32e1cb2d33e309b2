#pragma once

#include <filesystem>
#include <string_view>

namespace kolo::engine {

/// The debug log: plain lines to standard error and, appended, to "kolo.log" in the data
/// folder (DataFolder()). Safe to call from any thread. When the file cannot be opened
/// the lines still reach standard error.
class Log {
 public:
  /// Writes one line; a trailing newline is added.
  static void Write(std::string_view line);

  /// Closes the file so the next line opens it again in the data folder as the
  /// environment names it then (tests point the data folder elsewhere).
  static void Reopen();

  /// Where the log file is, or would be, written.
  static std::filesystem::path FilePath();
};

}  // namespace kolo::engine
