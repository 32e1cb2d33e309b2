#pragma once

#include <future>
#include <string_view>

#include "services/analytics_backend.hpp"
#include "services/analytics_service.hpp"

namespace kolo {

/// `IAnalyticsService` over an analytics back end. The back end must outlive it.
///
/// Init starts the dependency check on the back end's thread and returns at once. The
/// check's result comes back through a future, and Poll (main thread, once a frame)
/// takes it there: only then is `dependencyStatus` stored and the session set up (or the
/// error line written), so nothing the main thread uses is ever written by the other
/// thread. Events logged before that go to the back end straight away, unchecked.
class CloudAnalyticService final : public IAnalyticsService {
 public:
  /// The standard sign-up-method value and user id that the session is set up with.
  static constexpr std::string_view kSignUpMethod = "Google";
  static constexpr std::string_view kUserId = "Android";

  explicit CloudAnalyticService(IAnalyticsBackend& backend) : _backend(backend) {}
  /// Waits for a check still running (it holds nothing of this object).
  ~CloudAnalyticService() override;

  void Init() override;
  void LogEvent(std::string_view key) override;
  /// Takes the check's result once it is there: stores it and, when available, enables
  /// collection, sets the sign-up method, the user id, a minimum session of 10 s, a
  /// session time-out of 30 min and logs the login event; otherwise writes
  /// "Could not resolve all analytics dependencies: <status>" to the debug log.
  void Poll() override;
  /// Logs the standard login event.
  void AnalyticsLogin();

  /// The check's result once taken by Poll; UnavailableOther until then.
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
  /// True while a check is running or its result has not been taken yet.
  bool checkPending() const { return _check.valid(); }

 private:
  void FinishStartUp(DependencyStatus status);

  IAnalyticsBackend& _backend;
  std::future<DependencyStatus> _check;
};

}  // namespace kolo
