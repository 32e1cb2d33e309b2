#pragma once

#include <functional>
#include <string_view>

namespace kolo {

/// What the game asks of advertising: a banner from start-up, interstitials between
/// levels and after the final game over, and the rewarded card that pays for a revive.
/// Every call comes from the engine's main thread, and the actions run there too.
class IAdsService {
 public:
  using Action = std::function<void()>;

  virtual ~IAdsService() = default;

  /// Whether an interstitial could be shown now.
  virtual bool IsInterstitialAdsReady() = 0;
  /// Whether a rewarded advertisement could be shown now; the revive question is only
  /// offered when this is true.
  virtual bool IsRewardAdsReady() = 0;
  /// Shows the banner along the bottom edge; it stays for the run.
  virtual void ShowBannerAds() = 0;
  /// Shows an interstitial when one is ready; the caller neither checks nor waits.
  /// `placement`: where in the game it comes ("" between levels; the network's
  /// kGameOverPlacement after the final game over).
  virtual void ShowInterstitialAds(std::string_view placement = {}) = 0;
  /// Shows a rewarded advertisement. Later exactly one of the two runs: `callback` when
  /// it was watched to the end, `skipCallback` when it was skipped. A second call before
  /// either replaces the pair, so only the newest pair can run.
  virtual void ShowRewardAds(Action callback, Action skipCallback) = 0;
  /// Makes the service ready; called once before any other operation.
  virtual void Init() = 0;

  /// The game's back key, offered to a card on screen first. True when a card took it
  /// (a rewarded card is skipped, an interstitial closed); false when no card is shown
  /// and the key belongs to the game.
  virtual bool HandleBack() { return false; }
  /// Whether a card (interstitial or rewarded) covers the screen now. The banner is no card.
  virtual bool IsShowingAd() const { return false; }
};

}  // namespace kolo
