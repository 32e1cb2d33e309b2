#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/component.hpp"
#include "services/analytics_backend.hpp"
#include "services/analytics_service.hpp"

namespace kolo {

namespace engine {
class Scene;
}

/// How the analytics facade is set up.
struct AnalyticsOptions {
  /// False (`--no-analytics`): no service is made; every event is dropped, no file is
  /// touched and no thread started.
  bool enabled = true;
  /// Folder of "events.jsonl"; empty: the data folder.
  std::filesystem::path folder;
  /// When set, the back end used instead of a `LocalAnalytics`; it must outlive the
  /// manager.
  IAnalyticsBackend* backend = nullptr;
};

/// The analytics facade, one for the whole run on a scene object named "AnalyticManager".
///
/// At creation (Awake) the single-instance rule of `AdsManager` applies, without Init.
/// At Start (before its first frame) it calls Init; each frame (Update) it gives its
/// service the main thread's turn, where the dependency check's result is taken.
/// LogEvent reaches the service only once Init has run: a manager made on demand by
/// Instance drops events until its Start.
class AnalyticManager final : public engine::Cloneable<AnalyticManager>, public IAnalyticsService {
 public:
  /// Name of the scene object made by Instance.
  static constexpr std::string_view kObjectName = "AnalyticManager";

  explicit AnalyticManager(AnalyticsOptions options = {}) : _options(std::move(options)) {}
  /// A copy is a second manager: it destroys itself when awoken.
  AnalyticManager(const AnalyticManager& other)
      : Cloneable(other), IAnalyticsService(), _options(other._options) {}
  ~AnalyticManager() override;

  /// The stored manager; when there is none, first makes a scene object
  /// "AnalyticManager" in `scene` with a manager of default options.
  static AnalyticManager& Instance(engine::Scene& scene);
  /// The stored manager, or null when none has been made.
  static AnalyticManager* Existing() { return _instance; }

  /// Nothing when done before; otherwise makes the service (a `CloudAnalyticService`
  /// over the back end; none when analytics is off), starts it, and marks it done.
  void Init() override;
  /// Forwarded to the service once Init has run and there is a service; else dropped.
  void LogEvent(std::string_view key) override;
  bool inited() const { return _inited; }
  /// The service, or null (before Init, or analytics off).
  IAnalyticsService* service() const { return _service.get(); }

  void Awake() override;
  void Start() override;
  void Update(float frameSeconds) override;
  void OnDestroy() override;

 private:
  static AnalyticManager* _instance;

  AnalyticsOptions _options;
  std::unique_ptr<IAnalyticsBackend> _ownBackend;
  std::unique_ptr<IAnalyticsService> _service;
  bool _inited = false;
};

}  // namespace kolo
