/*
 * Keeps one advertising manager per run and passes each request on to the service it owns. Awake
 * claims the static slot and builds the service through Init. The forwarding calls use `_service`
 * without a null test, so they need Awake to have run and OnDestroy not to have.
 */
#include "services/ads_manager.hpp"

#include <string>
#include <utility>

#include "engine/scene.hpp"
#include "services/mobile_ads_service.hpp"

namespace kolo {

AdsManager* AdsManager::_instance = nullptr;

AdsManager& AdsManager::Instance(engine::Scene& scene) {
  if (_instance == nullptr) {
    // Awake, run inside AddComponent, stores the new manager.
    scene.CreateObject(std::string(kObjectName)).AddComponent<AdsManager>();
  }
  return *_instance;
}

void AdsManager::Awake() {
  if (_instance != nullptr && _instance != this) {
    scene().Destroy(object());
    return;
  }
  _instance = this;
  Init();
  // The engine has one scene for the whole run, so nothing is needed to outlive a
  // scene load.
}

void AdsManager::OnDestroy() {
  // A duplicate turned away in Awake never owned the slot, so its destruction must leave the
  // stored manager in place.
  if (_instance == this) _instance = nullptr;
  _service.reset();
}

void AdsManager::Init() {
  IAdNetwork* network = _options.network;
  if (network == nullptr) {
    _local = object().GetComponent<LocalAdNetwork>();
    // A network component already on the object is reused as it is; `_options.local` reaches only
    // one that is added here.
    if (_local == nullptr) _local = &object().AddComponent<LocalAdNetwork>(_options.local);
    network = _local;
  }
  _service = std::make_unique<MobileAdsService>(*network);
  _service->Init();
}

bool AdsManager::IsInterstitialAdsReady() {
  return _service->IsInterstitialAdsReady();
}

bool AdsManager::IsRewardAdsReady() {
  return _service->IsRewardAdsReady();
}

void AdsManager::ShowBannerAds() {
  _service->ShowBannerAds();
}

void AdsManager::ShowInterstitialAds(std::string_view placement) {
  _service->ShowInterstitialAds(placement);
}

void AdsManager::ShowRewardAds(Action callback, Action skipCallback) {
  _service->ShowRewardAds(std::move(callback), std::move(skipCallback));
}

bool AdsManager::HandleBack() {
  return _service->HandleBack();
}

bool AdsManager::IsShowingAd() const {
  return _service->IsShowingAd();
}

}  // namespace kolo
