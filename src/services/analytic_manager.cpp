/*
 * Owns the analytics service and drives it from the engine's callbacks: Awake claims the static
 * slot, Start builds the service and Update polls it. Events pass on only while that service
 * exists.
 */
#include "services/analytic_manager.hpp"

#include <string>

#include "engine/scene.hpp"
#include "services/cloud_analytic_service.hpp"
#include "services/local_analytics.hpp"

namespace kolo {

AnalyticManager* AnalyticManager::_instance = nullptr;

AnalyticManager::~AnalyticManager() {
  // The service waits for its check before the back end it uses goes.
  _service.reset();
  _ownBackend.reset();
}

AnalyticManager& AnalyticManager::Instance(engine::Scene& scene) {
  if (_instance == nullptr) {
    scene.CreateObject(std::string(kObjectName)).AddComponent<AnalyticManager>();
  }
  return *_instance;
}

void AnalyticManager::Awake() {
  if (_instance != nullptr && _instance != this) {
    scene().Destroy(object());
    return;
  }
  _instance = this;
}

void AnalyticManager::Start() {
  // The slot test keeps a duplicate from building a second service should its Start still run.
  if (_instance == this) Init();
}

void AnalyticManager::Update(float) {
  if (_service) _service->Poll();
}

void AnalyticManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
  // The service goes first because it refers to the back end. `_inited` stays true, so a later
  // Init makes no new service.
  _service.reset();
  _ownBackend.reset();
}

void AnalyticManager::Init() {
  if (_inited) return;
  if (_options.enabled) {
    IAnalyticsBackend* backend = _options.backend;
    if (backend == nullptr) {
      _ownBackend = std::make_unique<LocalAnalytics>(_options.folder);
      backend = _ownBackend.get();
    }
    _service = std::make_unique<CloudAnalyticService>(*backend);
    _service->Init();
  }
  // Set with analytics off too, so LogEvent tests the service as well.
  _inited = true;
}

void AnalyticManager::LogEvent(std::string_view key) {
  if (_inited && _service) _service->LogEvent(key);
}

}  // namespace kolo
