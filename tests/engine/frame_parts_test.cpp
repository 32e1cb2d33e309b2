// A frame after the first is drawn only where it differs from the one before, over the
// picture that one left: its pixels must be those of the frame drawn whole, whatever
// changed. And the parts it finds: only where something changed.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/frame_region.hpp"
#include "engine/image.hpp"
#include "engine/rect_transform.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/text.hpp"
#include "engine/ui_system.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A window with a camera whose view moves, and a canvas over it whose elements change at
// random from frame to frame: they move, change colour, fill, text and size, come and go;
// among them pictures with transparent parts, drawn at their size and scaled (by whole
// factors and not), one over the camera's view with a hole where the view shows.
class ChangingScene {
 public:
  ChangingScene(bool windowed, bool inTexture) : dir_(test::MakeTempDir("parts")) {
    test::WritePng(dir_ / "ring.png", 9, 7, [](int x, int y) {
      const bool edge = x == 0 || y == 0 || x == 8 || y == 6;
      return edge ? test::Rgba{200, 40, 40, 255} : test::Rgba{0, 0, 0, 0};
    });
    test::WritePng(dir_ / "dots.png", 7, 5, [](int x, int y) {
      return (x + y) % 3 == 0 ? test::Rgba{30, 200, 90, static_cast<std::uint8_t>(60 * x + 15)}
                              : test::Rgba{0, 0, 0, 0};
    });
    EngineConfig config = test::HeadlessConfig(dir_, 240, 180);
    config.headless = !windowed;
    config.pictureInTexture = inTexture;
    engine_ = std::make_unique<Engine>(config);
    Scene& scene = engine_->scene();
    camera_ = &scene.CreateObject("camera").AddComponent<Camera>();
    camera_->backgroundColor(Color::FromBytes(40, 60, 90));
    camera_->SetTargetSize(66, 48);
    camera_->viewport({0.1f, 0.2f, 0.6f, 0.6f});
    walker_ = &scene.CreateObject("walker");
    walker_->AddComponent<SpriteRenderer>().sprite(engine_->resources().SolidSprite());
    SceneObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    const auto ring = engine_->resources().LoadSprite("ring");
    const auto dots = engine_->resources().LoadSprite("dots");
    // The frame over the view: its hole lies over the camera's rectangle.
    SceneObject& frame = scene.CreateObject("frame", &canvas);
    frame.AddComponent<RectTransform>().SetAnchored({0.4f, 0.5f}, {0, 0}, {9 * 17, 7 * 17});
    frame.AddComponent<Image>().sprite(ring);
    for (int i = 0; i < 10; ++i) {
      SceneObject& element = scene.CreateObject("element", &canvas);
      auto& rect = element.AddComponent<RectTransform>();
      rect.SetAnchored({0.5f, 0.5f}, {0, 0}, {30, 20});
      auto& image = element.AddComponent<Image>();
      if (i % 3 == 1) image.sprite(ring);
      if (i % 3 == 2) image.sprite(dots);
      if (i % 4 == 0) {
        auto& text = element.AddComponent<Text>();
        text.text("0");
        text.fontSizePx(10);
      }
      _elements.push_back(&element);
    }
  }

  Engine& engine() { return *engine_; }

  // Changes a few things at random.
  void Change(std::mt19937& random) {
    walker_->localPosition({Pick(random, -30, 30) / 10.0f, Pick(random, -20, 20) / 10.0f});
    if (Pick(random, 0, 40) == 0) {
      // The view moves in the window: where it was is drawn again too.
      camera_->viewport({Pick(random, 0, 4) / 10.0f, Pick(random, 0, 4) / 10.0f,
                         Pick(random, 4, 6) / 10.0f, Pick(random, 4, 6) / 10.0f});
    }
    const int changes = Pick(random, 0, 3);
    for (int c = 0; c < changes; ++c) {
      SceneObject& element = *_elements[static_cast<std::size_t>(Pick(random, 0, 9))];
      auto& rect = *element.GetComponent<RectTransform>();
      auto& image = *element.GetComponent<Image>();
      switch (Pick(random, 0, 6)) {
        case 0:
          rect.anchoredPosition({static_cast<float>(Pick(random, -120, 120)),
                                 static_cast<float>(Pick(random, -90, 90))});
          break;
        case 1:
          rect.sizeDelta(
              {static_cast<float>(Pick(random, 1, 90)), static_cast<float>(Pick(random, 1, 70))});
          break;
        case 2:
          image.color(Color::FromBytes(static_cast<std::uint8_t>(Pick(random, 0, 255)),
                                       static_cast<std::uint8_t>(Pick(random, 0, 255)),
                                       static_cast<std::uint8_t>(Pick(random, 0, 255)),
                                       static_cast<std::uint8_t>(Pick(random, 0, 255))));
          break;
        case 3:
          image.fillAmount(static_cast<float>(Pick(random, 0, 10)) / 10.0f);
          break;
        case 4:
          element.SetActive(!element.activeSelf());
          break;
        case 5:
          if (auto* text = element.GetComponent<Text>())
            text->text(std::to_string(Pick(random, 0, 99999)));
          break;
        default:
          image.enabled(!image.enabled());
          break;
      }
    }
  }

 private:
  static int Pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
  Camera* camera_ = nullptr;
  SceneObject* walker_ = nullptr;
  std::vector<SceneObject*> _elements;
};

// Every frame, as drawn in parts, against the same frame drawn whole.
void EveryFrameIsTheWholeFrame(bool windowed, bool inTexture) {
  ChangingScene scene(windowed, inTexture);
  scene.engine().targetFrameRate(0);  // no waits between a window's frames
  std::mt19937 random(7);
  for (int frame = 0; frame < 400; ++frame) {
    scene.Change(random);
    scene.engine().RunFrames(1);
    std::string error;
    const OwnedSurface parts = scene.engine().ReadFrame(error);
    ASSERT_NE(parts, nullptr) << error;
    scene.engine().DrawWholeNextFrame();
    const OwnedSurface whole = scene.engine().ReadFrame(error);
    ASSERT_NE(whole, nullptr) << error;
    ASSERT_EQ(test::DifferingPixels(*parts, *whole), 0) << "frame " << frame;
  }
}

TEST(FrameParts, EveryFrameDrawnInPartsIsTheFrameDrawnWhole) {
  EveryFrameIsTheWholeFrame(false, false);
}

TEST(FrameParts, InAWindowTooEveryFrameIsTheFrameDrawnWhole) {
  test::VideoDriverScope dummy("dummy");
  EveryFrameIsTheWholeFrame(true, false);
}

// The way of a renderer on the graphics card, whose window keeps no picture: the picture
// is kept in a texture and copied to the window each frame.
TEST(FrameParts, WithThePictureInATextureEveryFrameIsTheFrameDrawnWhole) {
  EveryFrameIsTheWholeFrame(false, true);
  test::VideoDriverScope dummy("dummy");
  EveryFrameIsTheWholeFrame(true, true);
}

// What the parts rest on: a scaled copy shows a source pixel only in the window pixels
// whose squares, taken back into the source, meet that pixel's square.
TEST(FrameParts, AScaledCopyShowsASourcePixelOnlyUnderItsOwnSquare) {
  const auto dir = test::MakeTempDir("scaled");
  constexpr int kW = 7;
  constexpr int kH = 5;
  for (int lit = 0; lit < kW * kH; ++lit) {
    test::WritePng(dir / ("one" + std::to_string(lit) + ".png"), kW, kH, [lit](int x, int y) {
      return y * kW + x == lit ? test::Rgba{255, 255, 255, 255} : test::Rgba{0, 0, 0, 0};
    });
  }
  Engine engine(test::HeadlessConfig(dir, 160, 120));
  SceneObject& canvas = engine.scene().CreateObject("canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& element = engine.scene().CreateObject("element", &canvas);
  auto& rect = element.AddComponent<RectTransform>();
  auto& image = element.AddComponent<Image>();
  for (const auto& [w, h] : {std::pair{7, 5}, {10, 8}, {23, 13}, {21, 15}, {50, 37}, {5, 3}}) {
    // At the window's top-left corner: window pixel (x, y) is destination pixel (x, y).
    rect.SetAnchored({0.0f, 1.0f}, {w / 2.0f, -h / 2.0f},
                     {static_cast<float>(w), static_cast<float>(h)});
    for (int lit = 0; lit < kW * kH; ++lit) {
      image.sprite(engine.resources().LoadSprite("one" + std::to_string(lit)));
      const int sx = lit % kW;
      const int sy = lit / kW;
      engine.RunFrames(1);
      std::string error;
      const OwnedSurface frame = engine.ReadFrame(error);
      ASSERT_NE(frame, nullptr) << error;
      int shownAtAll = 0;
      for (int y = 0; y < h + 2; ++y) {
        for (int x = 0; x < w + 2; ++x) {
          const auto* row = static_cast<const std::uint8_t*>(frame->pixels) + y * frame->pitch;
          const bool shown = row[4 * x + 1] != 0;
          // Destination square [x, x + 1) is source [x kW / w, (x + 1) kW / w).
          const bool meets = x < w && y < h && x * kW < (sx + 1) * w && (x + 1) * kW > sx * w &&
                             y * kH < (sy + 1) * h && (y + 1) * kH > sy * h;
          shownAtAll += shown ? 1 : 0;
          if (shown) {
            EXPECT_TRUE(meets) << w << " x " << h << ", source (" << sx << ", " << sy
                               << ") shows at (" << x << ", " << y << ")";
          }
        }
      }
      // Smaller than its source, a copy may leave a pixel out.
      if (w >= kW && h >= kH) {
        EXPECT_GT(shownAtAll, 0) << w << " x " << h << ", " << lit;
      }
    }
  }
}

// One element's drawing steps, as the user interface makes them.
UiDrawOp Fill(SDL_Rect dst) {
  UiDrawOp op;
  op.dst = dst;
  op.a = 255;
  return op;
}

TEST(FrameRegion, OnlyTheCamerasWhenNothingElseChanged) {
  const std::vector<UiDrawOp> ops{Fill({0, 0, 10, 10}), Fill({50, 50, 10, 10})};
  const std::vector<SDL_Rect> cameras{{20, 20, 20, 20}};
  std::vector<SDL_Rect> region;
  FrameRegion(ops, ops, cameras, cameras, {0, 0, 100, 100}, region);
  ASSERT_EQ(region.size(), 1u);
  EXPECT_TRUE(SameRect(region[0], {20, 20, 20, 20}));
  FrameRegion(ops, ops, {}, {}, {0, 0, 100, 100}, region);
  EXPECT_TRUE(region.empty());
}

TEST(FrameRegion, AChangedStepTakesWhereItWasAndWhereItIs) {
  const std::vector<UiDrawOp> last{Fill({0, 0, 10, 10}), Fill({50, 50, 10, 10})};
  std::vector<UiDrawOp> now = last;
  now[1].dst.x = 70;
  std::vector<SDL_Rect> region;
  FrameRegion(last, now, {}, {}, {0, 0, 100, 100}, region);
  ASSERT_EQ(region.size(), 2u);
  EXPECT_TRUE(SameRect(region[0], {50, 50, 10, 10}));
  EXPECT_TRUE(SameRect(region[1], {70, 50, 10, 10}));
  // Overlapping parts are joined, and none leaves the window.
  now[1].dst = {55, 55, 10, 50};
  FrameRegion(last, now, {}, {}, {0, 0, 100, 100}, region);
  ASSERT_EQ(region.size(), 1u);
  EXPECT_TRUE(SameRect(region[0], {50, 50, 15, 50}));
}

TEST(FrameRegion, AStepThatCameOrWentTakesOnlyWhatLiesBetweenTheSameStepsBeforeAndAfter) {
  const std::vector<UiDrawOp> last{Fill({0, 0, 10, 10}), Fill({30, 30, 5, 5}),
                                   Fill({50, 50, 10, 10})};
  const std::vector<UiDrawOp> now{Fill({0, 0, 10, 10}), Fill({50, 50, 10, 10})};
  std::vector<SDL_Rect> region;
  FrameRegion(last, now, {}, {}, {0, 0, 100, 100}, region);
  ASSERT_EQ(region.size(), 1u);
  EXPECT_TRUE(SameRect(region[0], {30, 30, 5, 5}));
  FrameRegion(now, last, {}, {}, {0, 0, 100, 100}, region);
  ASSERT_EQ(region.size(), 1u);
  EXPECT_TRUE(SameRect(region[0], {30, 30, 5, 5}));
}

TEST(FrameRegion, APartGrowsToHoldAScaledStepThatShowsInItButNotOneThatDoesNot) {
  Texture picture;
  picture.width = 4;
  picture.height = 4;
  // Only the top-left source pixel shows.
  picture.shown.assign(25, 1);
  for (int i = 0; i < 5; ++i) {
    picture.shown[static_cast<std::size_t>(i)] = 0;
    picture.shown[static_cast<std::size_t>(i * 5)] = 0;
  }
  UiDrawOp scaled;
  scaled.texture = reinterpret_cast<SDL_Texture*>(&picture);  // never drawn here
  scaled.image = &picture;
  scaled.src = {0, 0, 4, 4};
  scaled.dst = {0, 0, 40, 40};
  scaled.a = 255;
  ASSERT_TRUE(scaled.Scaled());
  EXPECT_TRUE(scaled.ShowsIn({5, 5, 2, 2}));
  EXPECT_FALSE(scaled.ShowsIn({10, 0, 30, 40}));
  EXPECT_FALSE(scaled.ShowsIn({0, 10, 40, 30}));
  const std::vector<UiDrawOp> ops{scaled};
  std::vector<SDL_Rect> region;
  // A camera where the picture shows nothing: the part stays the camera's.
  FrameRegion(ops, ops, {{20, 20, 10, 10}}, {{20, 20, 10, 10}}, {0, 0, 100, 100}, region);
  ASSERT_EQ(region.size(), 1u);
  EXPECT_TRUE(SameRect(region[0], {20, 20, 10, 10}));
  // One over the pixel that shows: the part takes the whole scaled picture.
  FrameRegion(ops, ops, {{8, 8, 10, 10}}, {{8, 8, 10, 10}}, {0, 0, 100, 100}, region);
  ASSERT_EQ(region.size(), 1u);
  EXPECT_TRUE(SameRect(region[0], {0, 0, 40, 40}));
}

}  // namespace
}  // namespace kolo::engine
