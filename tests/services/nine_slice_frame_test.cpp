#include "services/nine_slice_frame.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/engine.hpp"
#include "engine/engine_test_support.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "services/ads_manager.hpp"

namespace kolo {
namespace {

using engine::test::Rgba;

constexpr Rgba kCorner{255, 0, 0, 255};
constexpr Rgba kEdge{0, 255, 0, 255};
constexpr Rgba kEdgeMark{255, 255, 0, 255};
constexpr Rgba kMiddle{0, 0, 255, 255};

// A 24 x 24 frame with 6-pixel borders; each edge carries a mark at its first pixel, so
// repeated tiles show where each begins.
Rgba FramePixel(int x, int y) {
  const bool left = x < 6, right = x >= 18, top = y < 6, bottom = y >= 18;
  if ((left || right) && (top || bottom)) return kCorner;
  if (top || bottom) return x == 6 ? kEdgeMark : kEdge;
  if (left || right) return y == 6 ? kEdgeMark : kEdge;
  return kMiddle;
}

class NineSliceTest : public testing::Test {
 protected:
  NineSliceTest() {
    engine::test::WritePng(assets_ / "Sprites" / "frame.png", 24, 24, FramePixel);
    canvas_ = &engine_.scene().CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    panel_ = &engine_.scene().CreateObject("Panel", canvas_);
    // 100 x 60 pixels, bottom-left corner at (10, 20) of a 120 x 100 window (y up).
    auto& rect = panel_->AddComponent<engine::RectTransform>();
    rect.SetAnchored({0, 0}, {10, 20}, {100, 60});
    rect.pivot({0, 0});
  }
  Rgba At(const engine::test::Picture& shot, int x, int yUp) { return shot.At(x, 99 - yUp); }

  std::filesystem::path assets_ = engine::test::MakeTempDir("nine-slice");
  engine::Engine engine_{engine::test::HeadlessConfig(assets_, 120, 100)};
  engine::SceneObject* canvas_ = nullptr;
  engine::SceneObject* panel_ = nullptr;
};

TEST_F(NineSliceTest, CornersStayEdgesRepeatAndTheMiddleFills) {
  ASSERT_TRUE(BuildNineSliceFrame(*panel_, "Sprites/frame", 6, 2, {100, 60}));
  const auto file = assets_ / "shot.png";
  ASSERT_TRUE(engine_.CaptureFrame(file));
  const engine::test::Picture shot(file);
  ASSERT_TRUE(shot.loaded());
  // Corners are 12 x 12 (6 sprite pixels at scale 2).
  EXPECT_EQ(At(shot, 10, 20), kCorner);
  EXPECT_EQ(At(shot, 21, 31), kCorner);
  EXPECT_EQ(At(shot, 109, 79), kCorner);
  EXPECT_EQ(At(shot, 98, 68), kCorner);
  // The bottom edge: tiles of 24 pixels from x = 22, each starting with its mark.
  for (const int x : {22, 46, 70, 94}) {
    EXPECT_EQ(At(shot, x, 25), kEdgeMark) << x;
    EXPECT_EQ(At(shot, x + 2, 25), kEdge) << x;
  }
  // The left edge: tiles of 24 pixels down from y = 68 (top of the edge).
  EXPECT_EQ(At(shot, 15, 67), kEdgeMark);
  EXPECT_EQ(At(shot, 15, 43), kEdgeMark);
  EXPECT_EQ(At(shot, 15, 60), kEdge);
  EXPECT_EQ(At(shot, 60, 50), kMiddle);
  EXPECT_EQ(At(shot, 22, 32), kMiddle);
  EXPECT_EQ(At(shot, 97, 67), kMiddle);
  // Nothing outside the panel.
  EXPECT_NE(At(shot, 9, 50), kEdge);
  EXPECT_NE(At(shot, 110, 50), kEdge);
}

TEST_F(NineSliceTest, MissingOrTooSmallSpriteAddsNothing) {
  EXPECT_FALSE(BuildNineSliceFrame(*panel_, "Sprites/absent", 6, 2, {100, 60}));
  EXPECT_FALSE(BuildNineSliceFrame(*panel_, "Sprites/frame", 12, 2, {100, 60}));
  EXPECT_TRUE(panel_->children().empty());
}

TEST(AdCard, WearsTheShippedFrameAndFallsBackToAPlainPanelWithoutIt) {
  for (const bool shipped : {true, false}) {
    engine::EngineConfig config = engine::test::HeadlessConfig(
        shipped ? std::filesystem::path(KOLO_ASSETS_DIR) : engine::test::MakeTempDir("none"), 660,
        900);
    engine::Engine engine(config);
    AdsManager& ads = AdsManager::Instance(engine.scene());
    ads.ShowInterstitialAds();
    EXPECT_EQ(ads.localNetwork()->framed(), shipped);
    engine.RunFrames(1);
    EXPECT_TRUE(ads.IsShowingAd());
  }
}

bool Overlap(const engine::RectF& a, const engine::RectF& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const engine::RectF& inner, const engine::RectF& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The "AD" mark once covered the first line of the tip: it belongs on the frame, the
// texts inside it, on both cards and at a small and a large card; the border of the
// smallest once took more than half the card.
TEST(AdCard, AdMarkSitsOnTheFrameClearOfEveryText) {
  struct Case {
    const char* name;
    engine::Vec2 anchorMin;
    engine::Vec2 anchorMax;
    bool rewarded;
  };
  const Case cases[] = {{"whole window, rewarded", {0.0f, 0.0f}, {1.0f, 1.0f}, true},
                        {"whole window, interstitial", {0.0f, 0.0f}, {1.0f, 1.0f}, false},
                        {"handset screen, rewarded", {0.03f, 0.7f}, {0.43f, 0.9f}, true},
                        // 132 x 83 pixels: the card of the handset at its own size.
                        {"handset at its own size", {0.0f, 0.0f}, {0.2f, 83.0f / 900.0f}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine(engine::test::HeadlessConfig(KOLO_ASSETS_DIR, 660, 900));
    AdsOptions options;
    options.local.cardAnchorMin = c.anchorMin;
    options.local.cardAnchorMax = c.anchorMax;
    AdsManager& ads = engine.scene().CreateObject("AdsManager").AddComponent<AdsManager>(options);
    if (c.rewarded) {
      ads.ShowRewardAds([] {}, [] {});
    } else {
      ads.ShowInterstitialAds();
    }
    engine.RunFrames(1);
    ASSERT_TRUE(ads.localNetwork()->framed());
    engine::SceneObject* card =
        ads.localNetwork()->object().FindChild("Ad Canvas")->FindChild("Ad Card");
    engine::SceneObject* tag = card->FindChild("Tag");
    engine::SceneObject* content = card->FindChild("Content");
    ASSERT_NE(tag, nullptr);
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(tag->activeInHierarchy());
    const auto rectOf = [](engine::SceneObject& object) {
      return object.GetComponent<engine::RectTransform>()->screenRect();
    };
    const engine::RectF tagRect = rectOf(*tag);
    const engine::RectF cardRect = rectOf(*card);
    EXPECT_TRUE(Inside(tagRect, cardRect));
    EXPECT_FALSE(Overlap(tagRect, rectOf(*content)));
    // The frame leaves most of a small card to the texts.
    EXPECT_GE(rectOf(*content).h, 0.6f * cardRect.h);
    for (const char* name : {"Title", "Body", "Countdown", "Progress"}) {
      SCOPED_TRACE(name);
      engine::SceneObject* part = content->FindChild(name);
      ASSERT_NE(part, nullptr);
      EXPECT_TRUE(Inside(rectOf(*part), rectOf(*content)));
      EXPECT_FALSE(Overlap(rectOf(*part), tagRect));
    }
  }
}

// Over the large screen of a wide window the card grows, its letters and its edges with
// it; its countdown bar once stayed a thread of 4 pixels under letters four times as tall.
TEST(AdCard, TheCountdownBarGrowsWithTheCard) {
  struct Case {
    int w, h;
    float barPx;
  };
  // The card of the handset at twice its size, then four times as wide and as tall.
  for (const Case& c : {Case{264, 166, 4.0f}, Case{1056, 664, 16.0f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    engine::Engine engine(engine::test::HeadlessConfig(KOLO_ASSETS_DIR, c.w, c.h));
    AdsOptions options;
    options.local.cardAnchorMin = {0.0f, 0.0f};
    options.local.cardAnchorMax = {1.0f, 1.0f};
    AdsManager& ads = engine.scene().CreateObject("AdsManager").AddComponent<AdsManager>(options);
    ads.ShowRewardAds([] {}, [] {});
    engine.RunFrames(1);
    const engine::SceneObject* bar = ads.localNetwork()
                                         ->object()
                                         .FindChild("Ad Canvas")
                                         ->FindChild("Ad Card")
                                         ->FindChild("Content")
                                         ->FindChild("Progress");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetComponent<engine::RectTransform>()->screenRect().h, c.barPx);
  }
}

// A long tip once ran off both ends of the banner. On the handset at its own size, at
// twice it (304 pixels wide) and at four times, every tip stays clear of the strip's
// two ends: no light pixel of text in the outer columns.
TEST(AdBanner, EveryTipFitsTheStripOnOneLine) {
  constexpr int kHeight = 60;
  for (const int width : {152, 304, 608}) {
    SCOPED_TRACE(width);
    const auto folder = engine::test::MakeTempDir("banner");
    engine::Engine engine(engine::test::HeadlessConfig(KOLO_ASSETS_DIR, width, kHeight));
    AdsOptions options;
    options.local.bannerTipSeconds = 0.1f;
    AdsManager& ads = engine.scene().CreateObject("AdsManager").AddComponent<AdsManager>(options);
    ads.ShowBannerAds();
    const int strip = static_cast<int>(options.local.bannerHeightPx);
    std::set<std::string> seen;
    for (int tip = 0; tip < 8; ++tip) {
      engine.RunFrames(1);
      const std::string line = ads.localNetwork()->bannerText();
      SCOPED_TRACE(line);
      seen.insert(line);
      const auto file = folder / ("tip_" + std::to_string(tip) + ".png");
      ASSERT_TRUE(engine.CaptureFrame(file));
      const engine::test::Picture shot(file);
      ASSERT_TRUE(shot.loaded());
      int lit = 0;
      int litInside = 0;
      for (int y = kHeight - strip; y < kHeight; ++y) {
        for (const int x : {0, 1, 2, width - 3, width - 2, width - 1}) {
          if (shot.At(x, y).g > 120) ++lit;
        }
        for (int x = 3; x < width - 3; ++x) {
          if (shot.At(x, y).g > 120) ++litInside;
        }
      }
      EXPECT_EQ(lit, 0);
      EXPECT_GT(litInside, 20) << "the tip is drawn";
      engine.RunFrames(6);  // the next tip
    }
    EXPECT_EQ(seen.size(), 8u);
  }
}

TEST(AdCard, ShowingTheCardAgainKeepsOneFrame) {
  engine::Engine engine(engine::test::HeadlessConfig(KOLO_ASSETS_DIR, 660, 900));
  AdsManager& ads = AdsManager::Instance(engine.scene());
  ads.ShowInterstitialAds();
  engine.RunFrames(1);
  const engine::SceneObject* frame =
      ads.localNetwork()->object().FindChild("Ad Canvas")->FindChild("Ad Card")->FindChild("Frame");
  ASSERT_NE(frame, nullptr);
  const std::size_t pieces = frame->children().size();
  EXPECT_GT(pieces, 9u) << "corners, middle and repeated edges";
  ASSERT_TRUE(ads.HandleBack());
  ads.ShowRewardAds([] {}, [] {});
  engine.RunFrames(2);
  EXPECT_EQ(frame->children().size(), pieces);
}

}  // namespace
}  // namespace kolo
