#pragma once

#include <chrono>
#include <future>
#include <string_view>

namespace kolo {

/// The result of the analytics back end's dependency check.
enum class DependencyStatus {
  Available,
  /// The place the events go could not be made or written.
  UnavailableMissing,
  UnavailableOther,
};

/// A readable name of a status, for the debug log.
std::string_view DependencyStatusName(DependencyStatus status);

/// The analytics back end under `CloudAnalyticService`. On the desktop it is
/// `LocalAnalytics`, which writes to a file in the data folder. Every operation but the
/// check's own work runs on the main thread.
class IAnalyticsBackend {
 public:
  /// Names of the standard login event and sign-up-method property.
  static constexpr std::string_view kEventLogin = "login";
  static constexpr std::string_view kPropertySignUpMethod = "sign_up_method";

  virtual ~IAnalyticsBackend() = default;

  /// Starts checking (and fixing) what the back end needs, on a thread of its own, and
  /// returns at once; the future gets the result. The check touches nothing that the
  /// other operations use, so it may run while they are called.
  virtual std::future<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetUserId(std::string_view id) = 0;
  virtual void SetMinimumSessionDuration(std::chrono::milliseconds duration) = 0;
  virtual void SetSessionTimeoutDuration(std::chrono::milliseconds duration) = 0;
  /// Reports an event without parameters.
  virtual void LogEvent(std::string_view name) = 0;
};

}  // namespace kolo
