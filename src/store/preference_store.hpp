#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/preference_file.hpp"

namespace kolo {

/// Receives one diagnostic line (no line break at the end).
using LogSink = std::function<void(std::string_view line)>;

/// The player's preferences: strings, ints and floats under string keys, kept in memory
/// and written to one file, "preferences.json" in the data folder, by `Flush` (the format
/// is described at `WritePreferenceFile`).
///
/// Opening reads the file. A missing file gives an empty store. A file that cannot be
/// read (not in the format, unreadable bytes, a folder in its place) is renamed aside as
/// "preferences.json.unreadable-<UTC time>" (never replaced, never overwritten), the store
/// starts empty and one line goes to the log. If it cannot even be moved, the store starts
/// empty and refuses to flush, so the file is kept as it is. A file that reads but for
/// some entries (not one string, int or float) keeps every other value: a copy of the
/// file as found goes aside under the same name, one log line names the entries dropped,
/// and the next flush writes what was kept (or, when no copy can be made, none does).
///
/// Keys and string values must be valid UTF-8; setters refuse anything else. A value
/// read with a getter of another type reads as absent. Not thread-safe: one thread uses a
/// store, and one store a file.
class PreferenceStore {
 public:
  /// Name of the store file inside the data folder.
  static constexpr std::string_view kFileName = "preferences.json";

  /// Opens the store in `DefaultDataFolder()`. `log` receives the diagnostics; an empty
  /// function writes them to stderr. With no data folder at all the store works in memory
  /// and every flush fails with a log line.
  explicit PreferenceStore(LogSink log = {});

  /// Opens the store in `folder` (created on the first flush when missing).
  explicit PreferenceStore(std::filesystem::path folder, LogSink log = {});

  /// True when a value of any type is stored under `key`.
  bool HasKey(std::string_view key) const;

  /// The string under `key`, or `defaultValue` when absent or not a string.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  /// The int under `key`, or `defaultValue` when absent or not an int.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// The float under `key`, or `defaultValue` when absent or not a float.
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

  /// Store `value` under `key` in memory, replacing a value of any type. Return false and
  /// change nothing when the key or the string is not valid UTF-8, or the float is not
  /// finite (the file could not hold it).
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);

  /// Removes `key` from memory; nothing when absent.
  void DeleteKey(std::string_view key);

  /// Writes every value to the file, atomically and durably (see `ReplaceFileDurably`);
  /// writes nothing when no value changed since the last successful flush. Returns true
  /// when the file holds what memory holds. On failure the values stay in
  /// memory, the file keeps its last whole content, and the log gets a line (not
  /// repeated while the same failure repeats).
  bool Flush();

  /// The store file; empty when there is no data folder.
  const std::filesystem::path& FilePath() const { return _file; }

 private:
  void Load();
  /// After a read that left out `dropped` entries: copies the file as `found` aside and
  /// says so, or keeps the file from being saved over when it cannot be copied.
  void KeepWhatReads(std::string_view found, const std::vector<std::string>& dropped);
  void Log(const std::string& line) const;
  bool Set(std::string_view key, PreferenceValue value);

  std::filesystem::path _file;
  LogSink _log;
  PreferenceMap _values;
  bool _dirty = false;
  /// Set when an unreadable file could not be moved aside: flushing would destroy it.
  bool _keepFile = false;
  std::string _lastFlushError;
};

}  // namespace kolo
