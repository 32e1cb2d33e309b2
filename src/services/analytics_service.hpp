#pragma once

#include <string_view>

namespace kolo {

/// What the game asks of analytics: start it, and report named events
/// ("LOAD_LEVEL_{0}" at every level load). Main thread only.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;

  /// Starts the service; work that cannot finish at once is completed later by Poll.
  virtual void Init() = 0;
  /// Reports the event `key`.
  virtual void LogEvent(std::string_view key) = 0;

  /// The main thread's turn, once a frame: a service that began work on another thread
  /// takes its result here, so that everything it changes is changed on this thread.
  virtual void Poll() {}
};

}  // namespace kolo
