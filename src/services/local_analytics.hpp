#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics_backend.hpp"

namespace kolo {

/// The desktop analytics back end: each event one JSON line
/// {"time":"<UTC ISO 8601>","name":"<event>"} appended to "events.jsonl" in a folder.
/// Nothing leaves the machine.
///
/// The dependency check (its own thread) creates the folder when missing, keeps the
/// previous run by renaming "events.jsonl" to "events.jsonl.1" (replacing it), and makes
/// an empty "events.jsonl"; so the two files hold the current and the previous run. The
/// main thread opens the file only after it has taken the check's result (collection
/// enabled on an available status); events logged before that wait in memory (at most
/// kMaxPendingEvents, later ones dropped). A run writes at most kMaxFileBytes; past
/// that, events are dropped with one line in the debug log.
class LocalAnalytics final : public IAnalyticsBackend {
 public:
  static constexpr std::string_view kFileName = "events.jsonl";
  static constexpr std::string_view kPreviousFileName = "events.jsonl.1";
  static constexpr std::size_t kMaxPendingEvents = 256;
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

  /// Events go to `folder`; empty: the data folder (kolo::DefaultDataFolder).
  explicit LocalAnalytics(std::filesystem::path folder = {});

  std::future<DependencyStatus> CheckAndFixDependenciesAsync() override;
  /// Enabling opens the file (the check must have found it usable) and writes the
  /// events waiting in memory; disabling drops events from then on.
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  // The record keeps events alone: the user's id and properties and the session
  // settings are taken and not kept (nothing would read them).
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetUserId(std::string_view id) override;
  void SetMinimumSessionDuration(std::chrono::milliseconds duration) override;
  void SetSessionTimeoutDuration(std::chrono::milliseconds duration) override;
  void LogEvent(std::string_view name) override;

  /// Events waiting in memory for the collection to be decided.
  std::size_t pendingEvents() const { return _pending.size(); }

  /// The check's work, run on the check's thread: make `folder`, rotate, create the file.
  static DependencyStatus PrepareFolder(const std::filesystem::path& folder);

 private:
  void WriteLine(const std::string& line);

  std::filesystem::path _folder;
  std::filesystem::path _file;
  std::ofstream _out;
  std::vector<std::string> _pending;
  std::uintmax_t _written = 0;
  bool _enabled = false;
  bool _collectionDecided = false;
  bool _capReported = false;
};

}  // namespace kolo
