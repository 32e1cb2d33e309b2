#pragma once

#include <string>
#include <string_view>

#include "engine/event.hpp"

namespace kolo {

/// The advertising network under `MobileAdsService`: loaded-ad queries, show requests and
/// notifications, for a placement ("" is the default placement: none named). On the
/// desktop it is `LocalAdNetwork`, which shows the game's own cards; tests may put their
/// own in its place. Main thread only.
class IAdNetwork {
 public:
  /// The placement of the interstitial after the final game over (the others take the
  /// default placement).
  static constexpr std::string_view kGameOverPlacement = "game_over";

  virtual ~IAdNetwork() = default;

  /// Whether the network's run time has been brought up.
  virtual bool IsInitialized() const = 0;
  /// Brings the run time up; nothing when it already is. A show request before this
  /// brings it up first.
  virtual void Initialize() = 0;

  virtual bool IsInterstitialLoaded(std::string_view placement) const = 0;
  virtual bool IsRewardedLoaded(std::string_view placement) const = 0;
  /// Shows an interstitial; nothing when none is loaded.
  virtual void ShowInterstitial(std::string_view placement) = 0;
  /// Shows a rewarded advertisement; it ends in exactly one of the two notifications
  /// below, or in neither when it cannot be shown at all.
  virtual void ShowRewarded(std::string_view placement) = 0;
  /// Shows the banner at the bottom of the screen.
  virtual void ShowBanner(std::string_view placement) = 0;
  /// Offers the back key to what the network shows; true when it took the key.
  virtual bool HandleBack() = 0;
  /// Whether an interstitial or rewarded advertisement is on screen.
  virtual bool IsShowingAd() const = 0;

  /// A rewarded advertisement was watched to the end: (network name, placement).
  engine::Event<const std::string&, const std::string&> onRewardedCompleted;
  /// A rewarded advertisement was skipped: (network name, placement).
  engine::Event<const std::string&, const std::string&> onRewardedSkipped;
};

}  // namespace kolo
