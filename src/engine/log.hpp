#pragma once

#include <filesystem>
#include <string_view>

namespace kolo::engine {

/// The debug log: plain lines to standard error and, appended, to "kolo.log" in the
/// data folder the program handed it (UseFolder), or, until it has, the one the
/// environment names (DataFolder()), looked up when the file is opened; see StartRun for
/// how long lines are kept. Safe to call from any thread. When the file cannot be opened
/// the lines still reach standard error.
class Log {
 public:
  /// Writes one line; a trailing newline is added.
  static void Write(std::string_view line);

  /// From now on the file is "kolo.log" in `folder` (the program's data folder, chosen
  /// once at its start). Closes the file now open, if any.
  static void UseFolder(const std::filesystem::path& folder);

  /// From now on lines go to standard error alone, and no file or folder is made: for a
  /// program that keeps no data folder (the level tool). UseFolder or Reopen gives the
  /// file back.
  static void StandardErrorOnly();

  /// Closes the file, and forgets the folder UseFolder gave, so the next line opens it
  /// again in the data folder as the environment names it then (tests point the data
  /// folder elsewhere).
  static void Reopen();

  /// Begins the log of a new run of the game: the file of the last run becomes
  /// "kolo.log.1" (replacing the one before it) and the next line starts a fresh
  /// "kolo.log", so the log keeps the current and the previous run and never grows for as
  /// long as the game is played. When the rotation cannot be done (a folder or a link where
  /// "kolo.log.1" should be, a failed rename) the old log is left whole and this run writes
  /// to standard error only, saying so in one line there. Only the one game holding the
  /// data folder may call it.
  static void StartRun();

  /// Where the log file is, or would be, written.
  static std::filesystem::path FilePath();
};

}  // namespace kolo::engine
