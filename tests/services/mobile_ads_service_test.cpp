/*
 * Drives a MobileAdsService against an in-memory network, so each test decides when an ad
 * completes or is skipped. Calls on the service go down into the fake, which records them as
 * strings. Notifications come back up when a test raises an event, and any stored action then
 * appends its word to the fixture's log. Init has to run before the events matter, so the fixture
 * calls it for every test.
 */
#include "services/mobile_ads_service.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kolo {
namespace {

// A network that records requests and whose notifications the test raises.
class FakeNetwork final : public IAdNetwork {
 public:
  bool IsInitialized() const override { return true; }
  void Initialize() override {}
  // The query is const, so the list it appends to is mutable. Logging here lets a test prove that
  // readiness was never asked for.
  bool IsInterstitialLoaded(std::string_view placement) const override {
    placements.emplace_back(placement);
    return interstitialLoaded;
  }
  bool IsRewardedLoaded(std::string_view placement) const override {
    placements.emplace_back(placement);
    return rewardedLoaded;
  }
  void ShowInterstitial(std::string_view) override { requests.push_back("interstitial"); }
  void ShowRewarded(std::string_view) override { requests.push_back("rewarded"); }
  void ShowBanner(std::string_view) override { requests.push_back("banner"); }
  bool HandleBack() override { return false; }
  bool IsShowingAd() const override { return false; }

  void Complete() { onRewardedCompleted.Raise("fake", "somewhere"); }
  void Skip() { onRewardedSkipped.Raise("fake", "somewhere"); }

  bool interstitialLoaded = false;
  bool rewardedLoaded = false;
  mutable std::vector<std::string> placements;
  std::vector<std::string> requests;
};

class MobileAdsServiceTest : public testing::Test {
 protected:
  MobileAdsServiceTest() { service_->Init(); }
  IAdsService::Action Note(std::string what) {
    return [this, what] { log_.push_back(what); };
  }

  // Declared before the service that is built on it, so it is constructed first and destroyed
  // last.
  FakeNetwork network_;
  std::unique_ptr<MobileAdsService> service_ = std::make_unique<MobileAdsService>(network_);
  std::vector<std::string> log_;
};

TEST_F(MobileAdsServiceTest, ReadinessComesFromTheNetworkForTheDefaultPlacement) {
  network_.rewardedLoaded = true;
  EXPECT_TRUE(service_->IsRewardAdsReady());
  EXPECT_FALSE(service_->IsInterstitialAdsReady());
  EXPECT_EQ(network_.placements, (std::vector<std::string>{"", ""}));
}

TEST_F(MobileAdsServiceTest, InterstitialIsRequestedWithoutCheckingReadiness) {
  service_->ShowInterstitialAds();
  service_->ShowBannerAds();
  EXPECT_EQ(network_.requests, (std::vector<std::string>{"interstitial", "banner"}));
  EXPECT_TRUE(network_.placements.empty());
}

TEST_F(MobileAdsServiceTest, EachNotificationRunsAndClearsOnlyItsOwnAction) {
  service_->ShowRewardAds(Note("reward"), Note("skip"));
  EXPECT_EQ(network_.requests, (std::vector<std::string>{"rewarded"}));
  network_.Complete();
  // The first completion used up the reward action, so this one must leave the log at a single
  // entry.
  network_.Complete();
  EXPECT_EQ(log_, (std::vector<std::string>{"reward"}));
  // The skip action stays stored after a completed ad, as the facade keeps it.
  network_.Skip();
  network_.Skip();
  EXPECT_EQ(log_, (std::vector<std::string>{"reward", "skip"}));
}

TEST_F(MobileAdsServiceTest, NotificationsWithNothingPendingDoNothing) {
  network_.Complete();
  network_.Skip();
  EXPECT_TRUE(log_.empty());
}

TEST_F(MobileAdsServiceTest, NotificationAfterTheServiceIsGoneReachesNothing) {
  service_->ShowRewardAds(Note("reward"), Note("skip"));
  // The network outlives the service here. A handler still registered after this reset would run
  // on a destroyed object when the events below are raised.
  service_.reset();
  network_.Complete();
  network_.Skip();
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace kolo
