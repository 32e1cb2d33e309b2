#include "services/mobile_ads_service.hpp"

#include <utility>

namespace kolo {
namespace {

// The default placement: no placement named.
constexpr std::string_view kDefaultPlacement = "";

}  // namespace

bool MobileAdsService::IsInterstitialAdsReady() {
  return _network.IsInterstitialLoaded(kDefaultPlacement);
}

bool MobileAdsService::IsRewardAdsReady() {
  return _network.IsRewardedLoaded(kDefaultPlacement);
}

void MobileAdsService::ShowBannerAds() {
  _network.ShowBanner(kDefaultPlacement);
}

void MobileAdsService::ShowInterstitialAds(std::string_view placement) {
  _network.ShowInterstitial(placement);
}

void MobileAdsService::ShowRewardAds(Action callback, Action skipCallback) {
  _cacheRewardCallback = std::move(callback);
  _cacheSkipCallback = std::move(skipCallback);
  _network.ShowRewarded(kDefaultPlacement);
}

void MobileAdsService::Init() {
  // The handlers outlive nothing: a network that is raised after this service is gone
  // finds the token expired and calls nothing.
  std::weak_ptr<int> alive = _alive;
  _network.onRewardedCompleted.Add([this, alive](const std::string& net, const std::string& at) {
    if (!alive.expired()) OnRewardAdCompleted(net, at);
  });
  _network.onRewardedSkipped.Add([this, alive](const std::string& net, const std::string& at) {
    if (!alive.expired()) OnRewardedAdSkipped(net, at);
  });
}

bool MobileAdsService::HandleBack() {
  return _network.HandleBack();
}

bool MobileAdsService::IsShowingAd() const {
  return _network.IsShowingAd();
}

void MobileAdsService::OnRewardAdCompleted(const std::string&, const std::string&) {
  if (!_cacheRewardCallback) return;
  // Moved out before the call: the action may ask for the next rewarded ad, which
  // stores a new pair that must not be cleared here.
  Action action = std::move(_cacheRewardCallback);
  _cacheRewardCallback = nullptr;
  action();
}

void MobileAdsService::OnRewardedAdSkipped(const std::string&, const std::string&) {
  if (!_cacheSkipCallback) return;
  Action action = std::move(_cacheSkipCallback);
  _cacheSkipCallback = nullptr;
  action();
}

}  // namespace kolo
