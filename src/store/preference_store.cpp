/*
 * Keeps typed preferences in a map in memory and works on the disk only while constructing and in
 * Flush. Load fills the map through ParsePreferenceFile, or leaves it empty when the text cannot
 * be used. The setters and DeleteKey change the map and raise _dirty; Flush then writes the whole
 * map and lowers _dirty on success. Once loading sets _keepFile nothing clears it, so that store
 * object refuses every later write.
 */
#include "store/preference_store.hpp"

#include <cmath>
#include <iostream>

#include "store/data_folder.hpp"
#include "store/durable_file.hpp"
#include "store/line_text.hpp"
#include "store/regular_file.hpp"

namespace kolo {
namespace {

// An empty folder has to stay an empty path: joined with the file name it would become a relative
// path in the working directory.
std::filesystem::path StoreFileIn(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  return folder / PreferenceStore::kFileName;
}

/// A path as a log line may quote it: escaped and cut, so the line stays one line.
std::string Quoted(const std::filesystem::path& file) {
  return QuoteForLine(file.string(), kMaxQuotedPathBytes);
}

}  // namespace

PreferenceStore::PreferenceStore(LogSink log)
    : PreferenceStore(DefaultDataFolder(), std::move(log)) {}

PreferenceStore::PreferenceStore(std::filesystem::path folder, LogSink log)
    : _file(StoreFileIn(folder)), _log(std::move(log)) {
  // Load may log, so it runs in the body, after _log is initialised.
  if (!_file.empty()) Load();
}

void PreferenceStore::Load() {
  RemoveLeftoverTemporaryFiles(_file);
  FileText read = ReadRegularFile(_file);
  // _dirty stays false here, so a Flush without changes creates no file.
  if (read.status == FileText::Status::Missing) return;
  // Holds the read error; a parse error replaces it, so both failures share the move-aside path
  // below.
  std::string problem = read.error;
  if (read.status == FileText::Status::Read) {
    PreferenceFileResult parsed = ParsePreferenceFile(read.text);
    if (parsed.values) {
      _values = std::move(*parsed.values);
      // Comes after the move into _values, because the log line counts the kept entries from
      // there.
      if (!parsed.dropped.empty()) KeepWhatReads(read.text, parsed.dropped);
      return;
    }
    problem = parsed.error;
  }
  MoveAsideResult moved = MoveFileAside(_file, "unreadable");
  if (moved.error.empty()) {
    Log("preferences: cannot read " + Quoted(_file) + " (" + problem + "); moved it to " +
        Quoted(moved.movedTo) + " and starting with empty preferences");
  } else {
    // Flush tests _dirty before _keepFile: with _keepFile alone, an unchanged store would report
    // success.
    _keepFile = true;
    _dirty = true;  // memory and file differ until the file is dealt with
    Log("preferences: cannot read " + Quoted(_file) + " (" + problem + ") nor move it aside (" +
        moved.error + "); starting with empty preferences that will not be saved");
  }
}

void PreferenceStore::KeepWhatReads(std::string_view found,
                                    const std::vector<std::string>& dropped) {
  constexpr std::size_t kKeysNamed = 8;
  std::string keys;
  // Bounds the log line: with 10 dropped keys it names 8 and ends in "and 2 more".
  for (std::size_t k = 0; k < dropped.size() && k < kKeysNamed; ++k) {
    keys += (k == 0 ? "\"" : ", \"") + QuoteForLine(dropped[k]) + "\"";
  }
  if (dropped.size() > kKeysNamed)
    keys += " and " + std::to_string(dropped.size() - kKeysNamed) + " more";
  const std::string what = Quoted(_file) + ": dropped " + std::to_string(dropped.size()) +
                           (dropped.size() == 1 ? " entry that is" : " entries that are") +
                           " not one string, int or float (" + keys + "), kept " +
                           std::to_string(_values.size());
  // The file stays until the next save, which writes what was kept: the copy keeps the
  // entries that were dropped for whoever wants them back.
  _dirty = true;
  const MoveAsideResult copied = CopyFileAside(_file, found, "unreadable");
  if (copied.error.empty()) {
    Log("preferences: " + what + "; the file as found is copied to " + Quoted(copied.movedTo));
  } else {
    _keepFile = true;
    Log("preferences: " + what + "; cannot copy the file aside (" + copied.error +
        "), so it will not be saved over");
  }
}

// Calling an empty std::function would throw std::bad_function_call, hence the test.
void PreferenceStore::Log(const std::string& line) const {
  if (_log) {
    _log(line);
  } else {
    std::cerr << line << '\n';
  }
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return _values.contains(key);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = _values.find(key);
  if (it != _values.end()) {
    if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(defaultValue);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = _values.find(key);
  if (it != _values.end()) {
    if (const auto* value = std::get_if<int>(&it->second)) return *value;
  }
  return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = _values.find(key);
  if (it != _values.end()) {
    // get_if never converts: after SetInt("Volume", 1), GetFloat("Volume", 0.5f) returns 0.5.
    if (const auto* value = std::get_if<float>(&it->second)) return *value;
  }
  return defaultValue;
}

// Checks the key only; SetString and SetFloat must vet the value first. Storing an equal value
// still raises _dirty.
bool PreferenceStore::Set(std::string_view key, PreferenceValue value) {
  if (!IsValidUtf8(key)) return false;
  const auto it = _values.find(key);
  if (it == _values.end()) {
    _values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  _dirty = true;
  return true;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  // The JSON library throws when dumping invalid UTF-8, so one bad string would break every later
  // flush.
  if (!IsValidUtf8(value)) return false;
  return Set(key, PreferenceValue{std::string(value)});
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  return Set(key, PreferenceValue{value});
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  // A NaN or infinity would be dumped as null, which ReadFloat rejects, losing the entry at the
  // next load.
  if (!std::isfinite(value)) return false;
  return Set(key, PreferenceValue{value});
}

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = _values.find(key);
  // An absent key leaves _dirty alone, which avoids a needless write.
  if (it == _values.end()) return;
  _values.erase(it);
  _dirty = true;
}

bool PreferenceStore::Flush() {
  if (!_dirty) return true;
  std::string error;
  if (_file.empty()) {
    error = "no data folder (set KOLO_DATA_DIR, XDG_DATA_HOME or HOME)";
  } else if (_keepFile) {
    error = Quoted(_file) + ": keeping the unreadable file untouched";
  } else {
    error = ReplaceFileDurably(_file, WritePreferenceFile(_values));
    if (!error.empty()) error = Quoted(_file) + ": " + error;
  }
  if (error.empty()) {
    // Lowered only on success, so a failed flush is tried again by the next call.
    _dirty = false;
    // Forgetting the error lets the same failure be logged anew after a success.
    _lastFlushError.clear();
    return true;
  }
  // Compares with the latest failure only: errors A, A, B, A give three log lines.
  if (error != _lastFlushError) Log("preferences: not saved: " + error);
  _lastFlushError = std::move(error);
  return false;
}

}  // namespace kolo
