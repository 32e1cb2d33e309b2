#include "services/local_analytics.hpp"

#include <chrono>
#include <ctime>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "store/data_folder.hpp"
#include "store/line_text.hpp"

namespace kolo {
namespace {

namespace fs = std::filesystem;

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char withMillis[48];
  std::snprintf(withMillis, sizeof withMillis, "%.*s.%03dZ", static_cast<int>(length), text,
                static_cast<int>(millis));
  return withMillis;
}

std::string EventLine(std::string_view name) {
  nlohmann::ordered_json line{{"time", UtcNow()}, {"name", std::string(name)}};
  // Names are the game's own, but a byte that is not UTF-8 must not throw here.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

LocalAnalytics::LocalAnalytics(fs::path folder)
    : _folder(folder.empty() ? DefaultDataFolder() : std::move(folder)),
      _file(_folder.empty() ? fs::path() : _folder / kFileName) {}

DependencyStatus LocalAnalytics::PrepareFolder(const fs::path& folder) {
  if (folder.empty()) return DependencyStatus::UnavailableMissing;
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) return DependencyStatus::UnavailableMissing;
  const fs::path current = folder / kFileName;
  const fs::path previous = folder / kPreviousFileName;
  // Only regular files are rotated; anything else in the way makes the check fail
  // rather than be moved or replaced.
  if (fs::exists(fs::symlink_status(current, error))) {
    if (!fs::is_regular_file(fs::symlink_status(current, error))) {
      return DependencyStatus::UnavailableOther;
    }
    const auto previousStatus = fs::symlink_status(previous, error);
    if (fs::exists(previousStatus) && !fs::is_regular_file(previousStatus)) {
      return DependencyStatus::UnavailableOther;
    }
    fs::rename(current, previous, error);
    if (error) return DependencyStatus::UnavailableOther;
  }
  std::ofstream probe(current, std::ios::binary | std::ios::trunc);
  return probe ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
}

std::future<DependencyStatus> LocalAnalytics::CheckAndFixDependenciesAsync() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // The browser build has no threads (an async launch would never run): the check is a
  // few calls on files in memory, so it runs here and the future is ready at once.
  std::promise<DependencyStatus> done;
  done.set_value(PrepareFolder(_folder));
  return done.get_future();
#else
  // The thread gets a copy of the folder and nothing else of this object.
  try {
    return std::async(std::launch::async, &LocalAnalytics::PrepareFolder, _folder);
  } catch (const std::system_error&) {
    // No thread to be had: the check fails like any other, rather than the start-up.
    std::promise<DependencyStatus> failed;
    failed.set_value(DependencyStatus::UnavailableOther);
    return failed.get_future();
  }
#endif
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  _collectionDecided = true;
  _enabled = enabled && !_file.empty();
  if (_enabled && !_out.is_open()) {
    _out.open(_file, std::ios::binary | std::ios::app);
    if (!_out) {
      engine::Log::Write("Analytics: cannot open " +
                         QuoteForLine(_file.string(), kMaxQuotedPathBytes));
      _enabled = false;
    }
  }
  if (!_enabled) {
    _out.close();
    _pending.clear();
    return;
  }
  for (const std::string& line : _pending)
    WriteLine(line);
  _pending.clear();
}

void LocalAnalytics::SetUserProperty(std::string_view /*name*/, std::string_view /*value*/) {}

void LocalAnalytics::SetUserId(std::string_view /*id*/) {}

void LocalAnalytics::SetMinimumSessionDuration(std::chrono::milliseconds /*duration*/) {}

void LocalAnalytics::SetSessionTimeoutDuration(std::chrono::milliseconds /*duration*/) {}

void LocalAnalytics::LogEvent(std::string_view name) {
  if (!_collectionDecided) {
    if (_pending.size() < kMaxPendingEvents) _pending.push_back(EventLine(name));
    return;
  }
  if (_enabled) WriteLine(EventLine(name));
}

void LocalAnalytics::WriteLine(const std::string& line) {
  if (_written + line.size() > kMaxFileBytes) {
    if (!_capReported) engine::Log::Write("Analytics: events.jsonl is full for this run");
    _capReported = true;
    return;
  }
  _out << line;
  // Flushed per event: a crash loses at most the event being written.
  _out.flush();
  _written += line.size();
}

}  // namespace kolo
