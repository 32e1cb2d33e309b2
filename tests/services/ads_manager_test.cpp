/*
 * Drives the ad manager and its local card network through a headless engine with a fixed frame
 * length, so countdowns follow the frames run and not the clock. A test makes a manager in the
 * scene, asks for ads through it, steps frames with RunSeconds, then reads the card and banner
 * state from the local network. Actions made by Note append to one log, whose exact contents show
 * which action ran and how often. AdsManager::Existing() is asked without a scene, so the tests on
 * it need a manager to be forgotten when its engine goes.
 */
#include "services/ads_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/engine_test_support.hpp"
#include "engine/rect_transform.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/text.hpp"
#include "services/ads_sdk_initializer.hpp"

namespace kolo {
namespace {

using engine::Engine;
using Card = LocalAdNetwork::Card;

constexpr float kFrame = 1.0f / 60.0f;

engine::EngineConfig Config() {
  engine::EngineConfig config =
      engine::test::HeadlessConfig(engine::test::MakeTempDir("ads"), 660, 900);
  // RunSeconds turns seconds into a frame count, which holds only while each frame stands for 1/60
  // second.
  config.fixedFrameSeconds = kFrame;
  return config;
}

// One engine with the manager made by the scene set-up, as the game makes it.
class AdsTest : public testing::Test {
 protected:
  // Adds the component directly and not through Instance, because this way the test can pass its
  // own settings.
  AdsManager& MakeManager(LocalAdSettings settings = {}) {
    AdsOptions options;
    options.local = settings;
    return engine_.scene().CreateObject("AdsManager").AddComponent<AdsManager>(options);
  }
  // The added half rounds to the nearest frame: 2.4 s is 144 frames, even if the float product
  // lands just under 144. The 60 must agree with kFrame.
  void RunSeconds(float seconds) { engine_.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // The action keeps its own copy of the text but points at the fixture, so it may outlive this
  // call but not the test.
  IAdsService::Action Note(std::string what) {
    return [this, what] { log_.push_back(what); };
  }

  Engine engine_{Config()};
  std::vector<std::string> log_;
};

TEST_F(AdsTest, InstanceMakesOneManagerObjectAndKeepsReturningIt) {
  // The manager is reachable without a scene, so one left by an earlier test would make the checks
  // below meaningless.
  ASSERT_EQ(AdsManager::Existing(), nullptr);
  AdsManager& first = AdsManager::Instance(engine_.scene());
  EXPECT_EQ(first.object().name(), "AdsManager");
  EXPECT_EQ(&AdsManager::Instance(engine_.scene()), &first);
  engine_.RunFrames(1);
  std::vector<AdsManager*> all;
  engine_.scene().FindComponents(all, true);
  EXPECT_EQ(all.size(), 1u);
}

TEST_F(AdsTest, SecondManagerDestroysItsOwnObjectAndTheFirstStays) {
  AdsManager& first = MakeManager();
  engine::SceneObject& second = engine_.scene().CreateObject("Another");
  second.AddComponent<AdsManager>();
  // The id is taken before the frame, since the object is destroyed during it and the reference
  // must not be used afterwards.
  const auto secondId = second.id();
  engine_.RunFrames(1);
  EXPECT_EQ(engine_.scene().FindById(secondId), nullptr);
  EXPECT_EQ(&AdsManager::Instance(engine_.scene()), &first);
}

TEST_F(AdsTest, ManagerIsForgottenWithItsEngine) {
  {
    // The fixture's own engine is still alive when this one ends, so it is the end of the
    // manager's own engine that must clear Existing().
    Engine other(Config());
    AdsManager::Instance(other.scene());
    EXPECT_NE(AdsManager::Existing(), nullptr);
  }
  EXPECT_EQ(AdsManager::Existing(), nullptr);
}

TEST_F(AdsTest, AdsAreReadyOnlyWhileNoCardIsShown) {
  AdsManager& ads = MakeManager();
  EXPECT_TRUE(ads.IsInterstitialAdsReady());
  EXPECT_TRUE(ads.IsRewardAdsReady());
  ads.ShowInterstitialAds();
  EXPECT_TRUE(ads.IsShowingAd());
  EXPECT_FALSE(ads.IsInterstitialAdsReady());
  EXPECT_FALSE(ads.IsRewardAdsReady());
  // With the default settings the interstitial closes by itself within this second, without back
  // or a click.
  RunSeconds(1.0f);
  EXPECT_TRUE(ads.IsRewardAdsReady());
}

TEST_F(AdsTest, RewardedCardWatchedToTheEndRunsTheRewardOnly) {
  AdsManager& ads = MakeManager();
  ads.ShowRewardAds(Note("reward"), Note("skip"));
  LocalAdNetwork& cards = *ads.localNetwork();
  ASSERT_EQ(cards.shownCard(), Card::Rewarded);
  EXPECT_EQ(cards.rewardSecondsLeft(), 5);
  EXPECT_NE(cards.countdownText().find("5"), std::string::npos);
  RunSeconds(2.5f);
  // After 2.5 s of the 5, 2.5 are left and the card says 3: the seconds are rounded up, so it does
  // not show 0 while time remains.
  EXPECT_EQ(cards.rewardSecondsLeft(), 3);
  EXPECT_NE(cards.countdownText().find("3"), std::string::npos);
  RunSeconds(2.4f);
  EXPECT_TRUE(log_.empty()) << "the reward came before the countdown ran out";
  // 2.5 + 2.4 = 4.9 s had passed with no reward; this step reaches 5.1 s and crosses the end of
  // the countdown.
  RunSeconds(0.2f);
  EXPECT_EQ(log_, (std::vector<std::string>{"reward"}));
  EXPECT_EQ(cards.shownCard(), Card::None);
  EXPECT_FALSE(ads.HandleBack()) << "back after the card closed belongs to the game";
  // Longer than a whole countdown, so a timer left running would show up as a second entry in the
  // log.
  RunSeconds(6.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"reward"}));
}

TEST_F(AdsTest, RewardedCardSkippedWithBackRunsTheSkipOnly) {
  AdsManager& ads = MakeManager();
  ads.ShowRewardAds(Note("reward"), Note("skip"));
  RunSeconds(2.0f);
  // No frame runs between this call and the checks: back runs the skip action and closes the card
  // before it returns.
  EXPECT_TRUE(ads.HandleBack());
  EXPECT_EQ(log_, (std::vector<std::string>{"skip"}));
  EXPECT_FALSE(ads.IsShowingAd());
  RunSeconds(6.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"skip"}));
}

TEST_F(AdsTest, RewardedCardSkippedWithAClickOnTheCountdownLine) {
  AdsManager& ads = MakeManager();
  ads.ShowRewardAds(Note("reward"), Note("skip"));
  engine_.RunFrames(1);  // lays the card out
  engine::SceneObject* line = ads.localNetwork()->object().FindChild("Ad Canvas");
  ASSERT_NE(line, nullptr);
  line = line->FindChild("Ad Card")->FindChild("Content")->FindChild("Countdown");
  const auto rect = line->GetComponent<engine::RectTransform>()->screenRect();
  const int x = static_cast<int>(rect.x + rect.w / 2);
  // Screen rects count y up from the bottom, while the mouse counts down from the top, so y is
  // flipped against the window height of 900 from Config().
  const int y = 900 - static_cast<int>(rect.y + rect.h / 2);
  engine::test::PushMouseButton(x, y, true);
  engine::test::PushMouseButton(x, y, false);
  // Press and release are both queued before this single frame, which has to see them as one
  // click.
  engine_.RunFrames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"skip"}));
}

TEST_F(AdsTest, SecondRewardedRequestReplacesThePendingPair) {
  AdsManager& ads = MakeManager();
  ads.ShowRewardAds(Note("first reward"), Note("first skip"));
  RunSeconds(2.5f);
  // The first countdown has 2.5 s left here. If it lived on, its reward would land in the log
  // during the 4.9 s below; the replaced pair gets neither its reward nor its skip.
  ads.ShowRewardAds(Note("second reward"), Note("second skip"));
  EXPECT_EQ(ads.localNetwork()->rewardSecondsLeft(), 5) << "the second request starts afresh";
  RunSeconds(4.9f);
  EXPECT_TRUE(log_.empty());
  RunSeconds(0.2f);
  EXPECT_EQ(log_, (std::vector<std::string>{"second reward"}));
  RunSeconds(6.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"second reward"}));
}

TEST_F(AdsTest, RewardedRequestTakesTheScreenFromAnInterstitial) {
  AdsManager& ads = MakeManager();
  ads.ShowInterstitialAds();
  ads.ShowRewardAds(Note("reward"), Note("skip"));
  EXPECT_EQ(ads.localNetwork()->shownCard(), Card::Rewarded);
  // Long enough for an interstitial to time out, but well short of the 5 s of the rewarded card.
  RunSeconds(1.0f);
  EXPECT_TRUE(ads.IsShowingAd()) << "the interstitial's timer must not close the rewarded card";
  EXPECT_TRUE(ads.HandleBack());
  EXPECT_EQ(log_, (std::vector<std::string>{"skip"}));
}

TEST_F(AdsTest, RewardActionMayAskForTheNextRewardedAd) {
  AdsManager& ads = MakeManager();
  // The outer action asks for a new ad while the first one is still being answered. If the
  // finished pair were cleared only after the action ran, the new pair would be lost with it.
  ads.ShowRewardAds([&] { ads.ShowRewardAds(Note("again reward"), Note("again skip")); },
                    Note("skip"));
  // The first card ends at 5 s, so the second is about half a second old and still open.
  RunSeconds(5.5f);
  ASSERT_TRUE(ads.IsShowingAd());
  EXPECT_TRUE(ads.HandleBack());
  EXPECT_EQ(log_, (std::vector<std::string>{"again skip"}));
}

// The game asks for the interstitial, then builds the next level one second later and
// runs it a second after that: the card must be gone when the level is built.
TEST_F(AdsTest, InterstitialIsClosedBeforeTheNextLevelIsBuilt) {
  AdsManager& ads = MakeManager();
  engine::SceneObject& screen = engine_.scene().CreateObject("GameScreen");
  // Starts as true so that the test also fails if the routine never gets past its wait.
  bool coveredAtBuild = true;
  // The coroutine reaches its captures through this lambda object, so the lambda must stay alive
  // until the routine is done; a temporary would be gone at the first resume.
  auto loadLevel = [&]() -> engine::Routine {
    co_await engine::WaitSeconds{1.0f};
    coveredAtBuild = ads.IsShowingAd();
  };
  ads.ShowInterstitialAds();
  screen.StartRoutine(loadLevel());
  ASSERT_EQ(ads.localNetwork()->shownCard(), Card::Interstitial);
  EXPECT_FALSE(ads.localNetwork()->cardBodyText().empty()) << "the card shows a tip";
  RunSeconds(0.5f);
  EXPECT_TRUE(ads.IsShowingAd()) << "the card stays during the wait";
  RunSeconds(1.0f);
  EXPECT_FALSE(coveredAtBuild);
  EXPECT_FALSE(ads.IsShowingAd());
}

TEST_F(AdsTest, BackClosesAnInterstitialAndIsTakenByIt) {
  AdsManager& ads = MakeManager();
  // With no card open, back is not taken and stays with the game.
  EXPECT_FALSE(ads.HandleBack());
  ads.ShowInterstitialAds();
  EXPECT_TRUE(ads.HandleBack());
  EXPECT_FALSE(ads.IsShowingAd());
}

TEST_F(AdsTest, BannerShowsOneTipAtATimeAlongTheBottom) {
  LocalAdSettings settings;
  settings.bannerTipSeconds = 1.0f;
  AdsManager& ads = MakeManager(settings);
  LocalAdNetwork& cards = *ads.localNetwork();
  EXPECT_FALSE(cards.bannerShown());
  ads.ShowBannerAds();
  EXPECT_TRUE(cards.bannerShown());
  EXPECT_FALSE(ads.IsShowingAd()) << "the banner is no card";
  const std::string first = cards.bannerText();
  EXPECT_EQ(first.find('\n'), std::string::npos);
  // A little over one tip period, so the text has changed once.
  RunSeconds(1.1f);
  EXPECT_NE(cards.bannerText(), first);
  engine::SceneObject* banner = cards.object().FindChild("Ad Canvas")->FindChild("Ad Banner");
  const auto rect = banner->GetComponent<engine::RectTransform>()->screenRect();
  // y counts up, so 0 is the bottom edge of the window.
  EXPECT_FLOAT_EQ(rect.y, 0.0f);
  EXPECT_FLOAT_EQ(rect.w, 660.0f);
  EXPECT_FLOAT_EQ(rect.h, settings.bannerHeightPx);
}

TEST_F(AdsTest, ATallerBannerHasLargerLettersInProportion) {
  AdsManager& ads = MakeManager({});
  LocalAdNetwork& cards = *ads.localNetwork();
  ads.ShowBannerAds();
  engine::SceneObject* banner = cards.object().FindChild("Ad Canvas")->FindChild("Ad Banner");
  const auto* line = banner->FindChild("Tip")->GetComponent<engine::Text>();
  // Measured and not written as a number, so the test holds the proportion and not a particular
  // letter size.
  const int lettersAt22 = line->fontSizePx();
  // Twice as tall (the window's layout has room for it): twice the letters, and back.
  cards.bannerHeight(44.0f);
  // Three frames, in which the new height reaches the layout and the letters.
  RunSeconds(0.05f);
  EXPECT_FLOAT_EQ(banner->GetComponent<engine::RectTransform>()->screenRect().h, 44.0f);
  EXPECT_EQ(line->fontSizePx(), 2 * lettersAt22);
  cards.bannerHeight(22.0f);
  RunSeconds(0.05f);
  EXPECT_FLOAT_EQ(banner->GetComponent<engine::RectTransform>()->screenRect().h, 22.0f);
  EXPECT_EQ(line->fontSizePx(), lettersAt22);
}

TEST_F(AdsTest, CardBetweenLevelsNeverRepeatsTheBannersTip) {
  LocalAdSettings settings;
  settings.bannerTipSeconds = 0.5f;
  AdsManager& ads = MakeManager(settings);
  LocalAdNetwork& cards = *ads.localNetwork();
  ads.ShowBannerAds();
  std::vector<std::string> bodies;
  // Banner and card both walk the tips; over a few rounds they fall on the same one.
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    ads.ShowInterstitialAds();
    ASSERT_EQ(cards.shownCard(), Card::Interstitial);
    EXPECT_NE(cards.cardBodyText(), cards.bannerText());
    bodies.push_back(cards.cardBodyText());
    // The card's own time plus a margin, so each round starts with no card open while the banner
    // goes on changing at its own pace.
    RunSeconds(settings.interstitialSeconds + 0.1f);
    ASSERT_EQ(cards.shownCard(), Card::None);
  }
  std::sort(bodies.begin(), bodies.end());
  // std::unique drops only neighbouring equals, hence the sort. The difference is the number of
  // distinct tips, which must be at least 3 over the 12 cards.
  EXPECT_GT(std::unique(bodies.begin(), bodies.end()) - bodies.begin(), 2) << "tips vary";
}

TEST_F(AdsTest, NoAdsMeansNothingReadyAndNothingShown) {
  LocalAdSettings settings;
  settings.enabled = false;
  AdsManager& ads = MakeManager(settings);
  EXPECT_FALSE(ads.IsInterstitialAdsReady());
  EXPECT_FALSE(ads.IsRewardAdsReady());
  ads.ShowBannerAds();
  ads.ShowInterstitialAds();
  // The local network exists even with ads off; it just shows nothing.
  EXPECT_FALSE(ads.localNetwork()->bannerShown());
  EXPECT_FALSE(ads.IsShowingAd());
  EXPECT_FALSE(ads.HandleBack());
}

// Asked anyway, a rewarded ad that cannot be shown answers as skipped at once, so the
// game goes on to its final game over instead of waiting for ever.
TEST_F(AdsTest, RewardedRequestThatCannotBeShownAnswersSkipped) {
  LocalAdSettings settings;
  settings.enabled = false;
  AdsManager& ads = MakeManager(settings);
  ads.ShowRewardAds(Note("reward"), Note("skip"));
  // Checked before any frame has run: the skip action is called from within ShowRewardAds.
  EXPECT_EQ(log_, (std::vector<std::string>{"skip"}));
  RunSeconds(6.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"skip"}));
}

TEST_F(AdsTest, SdkInitializerBringsAnExistingNetworkUp) {
  AdsManager& ads = MakeManager();
  ASSERT_FALSE(ads.localNetwork()->IsInitialized());
  engine_.scene().CreateObject("Ads SDK").AddComponent<AdsSdkInitializer>();
  // No frame is needed: the network is brought up while the component is being added.
  EXPECT_TRUE(ads.localNetwork()->IsInitialized());
}

TEST_F(AdsTest, SdkInitializerWithoutANetworkDoesNothing) {
  engine_.scene().CreateObject("Ads SDK").AddComponent<AdsSdkInitializer>();
  EXPECT_EQ(AdsManager::Existing(), nullptr);
  // The initializer only uses what is already there; it creates neither a manager nor a network.
  EXPECT_EQ(engine_.scene().FindComponent<LocalAdNetwork>(true), nullptr);
}

}  // namespace
}  // namespace kolo
