#include "store/preference_store.hpp"

#include <cmath>
#include <iostream>

#include "store/data_folder.hpp"
#include "store/durable_file.hpp"
#include "store/regular_file.hpp"

namespace kolo {
namespace {

std::filesystem::path StoreFileIn(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  return folder / PreferenceStore::kFileName;
}

}  // namespace

PreferenceStore::PreferenceStore(LogSink log)
    : PreferenceStore(DefaultDataFolder(), std::move(log)) {}

PreferenceStore::PreferenceStore(std::filesystem::path folder, LogSink log)
    : file_(StoreFileIn(folder)), log_(std::move(log)) {
  if (!file_.empty()) Load();
}

void PreferenceStore::Load() {
  RemoveLeftoverTemporaryFiles(file_);
  FileText read = ReadRegularFile(file_);
  if (read.status == FileText::Status::Missing) return;
  std::string problem = read.error;
  if (read.status == FileText::Status::Read) {
    PreferenceFileResult parsed = ParsePreferenceFile(read.text);
    if (parsed.values) {
      values_ = std::move(*parsed.values);
      return;
    }
    problem = parsed.error;
  }
  MoveAsideResult moved = MoveFileAside(file_, "unreadable");
  if (moved.error.empty()) {
    Log("preferences: cannot read " + file_.string() + " (" + problem + "); moved it to " +
        moved.movedTo.string() + " and starting with empty preferences");
  } else {
    keepFile_ = true;
    dirty_ = true;  // memory and file differ until the file is dealt with
    Log("preferences: cannot read " + file_.string() + " (" + problem + ") nor move it aside (" +
        moved.error + "); starting with empty preferences that will not be saved");
  }
}

void PreferenceStore::Log(const std::string& line) const {
  if (log_) {
    log_(line);
  } else {
    std::cerr << line << '\n';
  }
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values_.contains(key);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(defaultValue);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* value = std::get_if<int>(&it->second)) return *value;
  }
  return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* value = std::get_if<float>(&it->second)) return *value;
  }
  return defaultValue;
}

bool PreferenceStore::Set(std::string_view key, PreferenceValue value) {
  if (!IsValidUtf8(key)) return false;
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
  return true;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!IsValidUtf8(value)) return false;
  return Set(key, PreferenceValue{std::string(value)});
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  return Set(key, PreferenceValue{value});
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) return false;
  return Set(key, PreferenceValue{value});
}

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

bool PreferenceStore::Flush() {
  if (!dirty_) return true;
  std::string error;
  if (file_.empty()) {
    error = "no data folder (set KOLO_DATA_DIR, XDG_DATA_HOME or HOME)";
  } else if (keepFile_) {
    error = "keeping the unreadable " + file_.string() + " untouched";
  } else {
    error = ReplaceFileDurably(file_, WritePreferenceFile(values_));
  }
  if (error.empty()) {
    dirty_ = false;
    lastFlushError_.clear();
    return true;
  }
  if (error != lastFlushError_) Log("preferences: not saved: " + error);
  lastFlushError_ = std::move(error);
  return false;
}

}  // namespace kolo
