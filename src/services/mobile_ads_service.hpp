#pragma once

#include <memory>
#include <string>

#include "services/ad_network.hpp"
#include "services/ads_service.hpp"

namespace kolo {

/// `IAdsService` over an advertising network, for the default placement but the
/// interstitial's. Holds at
/// most one pending pair of revive actions. The network must outlive the service.
class MobileAdsService final : public IAdsService {
 public:
  explicit MobileAdsService(IAdNetwork& network) : _network(network) {}

  bool IsInterstitialAdsReady() override;
  bool IsRewardAdsReady() override;
  void ShowBannerAds() override;
  /// Asks the network for an interstitial at `placement` without checking readiness first.
  void ShowInterstitialAds(std::string_view placement = {}) override;
  /// Stores both actions (replacing an earlier pair), then asks for a rewarded ad.
  void ShowRewardAds(Action callback, Action skipCallback) override;
  /// Subscribes to the network's completed and skipped notifications. Call once.
  void Init() override;
  bool HandleBack() override;
  bool IsShowingAd() const override;

  /// Runs the stored reward action, if any, then clears it (only it: the skip action
  /// stays until the next ShowRewardAds replaces it).
  void OnRewardAdCompleted(const std::string& network, const std::string& placement);
  /// Runs the stored skip action, if any, then clears it (only it).
  void OnRewardedAdSkipped(const std::string& network, const std::string& placement);

 private:
  IAdNetwork& _network;
  Action _cacheRewardCallback;
  Action _cacheSkipCallback;
  /// Expires with the service, so the network's handlers never reach a dead one.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace kolo
