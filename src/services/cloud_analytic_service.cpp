/*
 * Starts the back end's dependency check and sets up the analytics session on the main thread once
 * the result is in. Init stores the future, Poll looks at it without blocking, and FinishStartUp
 * runs once per check, because taking the result leaves the future invalid.
 */
#include "services/cloud_analytic_service.hpp"

#include <chrono>
#include <string>

#include "engine/log.hpp"

namespace kolo {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "UnavailableOther";
}

CloudAnalyticService::~CloudAnalyticService() {
  if (_check.valid()) _check.wait();
}

void CloudAnalyticService::Init() {
  _check = _backend.CheckAndFixDependenciesAsync();
}

void CloudAnalyticService::LogEvent(std::string_view key) {
  _backend.LogEvent(key);
}

void CloudAnalyticService::Poll() {
  if (!_check.valid()) return;
  // A zero wait only asks for the state, so a slow check does not stall the frame. A deferred
  // future never reports ready, so the back end must really run the check on a thread.
  if (_check.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // get() hands the result over with the future's own synchronisation; from here on
  // only this thread reads or writes it.
  FinishStartUp(_check.get());
}

void CloudAnalyticService::FinishStartUp(DependencyStatus status) {
  dependencyStatus = status;
  if (status != DependencyStatus::Available) {
    engine::Log::Write("Could not resolve all analytics dependencies: " +
                       std::string(DependencyStatusName(status)));
    return;
  }
  using namespace std::chrono_literals;
  _backend.SetAnalyticsCollectionEnabled(true);
  _backend.SetUserProperty(IAnalyticsBackend::kPropertySignUpMethod, kSignUpMethod);
  _backend.SetUserId(kUserId);
  _backend.SetMinimumSessionDuration(10s);
  _backend.SetSessionTimeoutDuration(30min);
  AnalyticsLogin();
}

void CloudAnalyticService::AnalyticsLogin() {
  _backend.LogEvent(IAnalyticsBackend::kEventLogin);
}

}  // namespace kolo
