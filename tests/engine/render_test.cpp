/*
 * Draws real frames in a headless engine and checks single pixels of the saved picture, so the
 * camera, the sprites and the canvas are tested through to the final image. RenderTest makes the
 * camera and a test picture, AddSprite fills the scene, and Capture runs a frame and reads it
 * back. The derived fixtures change the window size, and one adds a canvas. Expected pixels follow
 * from the mapping of world units to pixels; where a pixel can't tell whether a sprite was
 * skipped, the renderer's count of drawn sprites does.
 */
#include <gtest/gtest.h>

#include "engine/camera.hpp"
#include "engine/image.hpp"
#include "engine/rect_transform.hpp"
#include "engine/renderer_2d.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/text.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

constexpr test::Rgba kRed{255, 0, 0, 255};
constexpr test::Rgba kBlue{0, 0, 255, 255};
// Must stay equal to the background colour set in the RenderTest constructor; the tests take it as
// proof that nothing was drawn at a pixel.
constexpr test::Rgba kSky{176, 224, 240, 255};

// A 132 x 96 window showing one camera at the origin: 11 x 8 units, 12 pixels a unit,
// so world (wx, wy) is window pixel ((wx + 5.5) * 12, (4 - wy) * 12).
class RenderTest : public ::testing::Test {
 protected:
  explicit RenderTest(int w = 132, int h = 96)
      : dir_(test::MakeTempDir("render")), engine_(test::HeadlessConfig(dir_, w, h)) {
    // 12 x 12 pixels make one world unit. Different colours on the left and right show a mirrored
    // or shifted picture, which a plain square would hide.
    test::WritePng(dir_ / "half.png", 12, 12, [](int x, int) { return x < 6 ? kRed : kBlue; });
    camera_ = &engine_.scene().CreateObject("Camera").AddComponent<Camera>();
    camera_->backgroundColor(Color::FromBytes(176, 224, 240));
  }

  // Without a sprite the renderer has nothing to draw, which one test needs. The renderer is
  // returned so that a test can go on to change its order, clip or object.
  SpriteRenderer& AddSprite(Vec2 at, std::optional<Sprite> sprite, Color tint = {}) {
    SceneObject& object = engine_.scene().CreateObject("sprite");
    object.localPosition(at);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite(sprite);
    renderer.color(tint);
    return renderer;
  }

  // Runs a frame and reads back what it drew.
  std::unique_ptr<test::Picture> Capture() {
    // The frame has to run first, since CaptureFrame saves what was last drawn. Changes made to
    // the scene after a capture need another call to show.
    engine_.RunFrames(1);
    const auto file = dir_ / "frame.png";
    EXPECT_TRUE(engine_.CaptureFrame(file));
    return std::make_unique<test::Picture>(file);
  }

  // Declared before engine_, which is built from it: members are initialised in the order of their
  // declaration.
  std::filesystem::path dir_;
  Engine engine_;
  Camera* camera_ = nullptr;
};

TEST_F(RenderTest, SpriteIsDrawnAtItsPlaceOverTheClearColour) {
  // The pivot is the centre, so the left edge is at world x -0.5 and the top at y 0.5: (-0.5 +
  // 5.5) * 12 = 60 and (4 - 0.5) * 12 = 42.
  AddSprite({0, 0}, engine_.resources().LoadSprite("half"));
  auto frame = Capture();
  ASSERT_TRUE(frame->loaded());
  ASSERT_EQ(frame->width(), 132);
  // The sprite covers pixels 60..71 across and 42..53 down.
  EXPECT_EQ(frame->At(60, 42), kRed);
  EXPECT_EQ(frame->At(65, 53), kRed);
  EXPECT_EQ(frame->At(66, 48), kBlue);
  EXPECT_EQ(frame->At(71, 53), kBlue);
  // The four sky checks lie one pixel outside each edge, so a sprite that is one pixel too large
  // or off its place fails.
  EXPECT_EQ(frame->At(59, 48), kSky);
  EXPECT_EQ(frame->At(72, 48), kSky);
  EXPECT_EQ(frame->At(65, 41), kSky);
  EXPECT_EQ(frame->At(65, 54), kSky);
}

TEST_F(RenderTest, TintedSquareTakesTheTintAndTopLeftPivotAnchorsTheCorner) {
  Sprite square = engine_.resources().SolidSprite();
  // The pivot is a fraction of the sprite's size counted from the bottom left, so {0, 1} is the
  // top-left corner.
  square.pivot = {0.0f, 1.0f};
  AddSprite({-3, 2}, square, Color::FromBytes(16, 96, 176));
  auto frame = Capture();
  // Top-left corner at world (-3, 2): pixel (30, 24); the square spans 12 pixels.
  EXPECT_EQ(frame->At(30, 24), (test::Rgba{16, 96, 176, 255}));
  EXPECT_EQ(frame->At(41, 35), (test::Rgba{16, 96, 176, 255}));
  EXPECT_EQ(frame->At(29, 24), kSky);
  EXPECT_EQ(frame->At(42, 35), kSky);
  EXPECT_EQ(frame->At(30, 36), kSky);
}

TEST_F(RenderTest, HigherOrderDrawsOnTopWhateverTheCreationOrder) {
  Sprite square = engine_.resources().SolidSprite();
  // The red square is made first but has the higher order. If creation order decided, the blue one
  // would cover it.
  AddSprite({0, 0}, square, Color::FromBytes(255, 0, 0)).order(2);
  AddSprite({0, 0}, square, Color::FromBytes(0, 0, 255)).order(1);
  auto frame = Capture();
  EXPECT_EQ(frame->At(66, 48), kRed);
}

TEST_F(RenderTest, DisabledHiddenOrTransparentSpritesAreNotDrawn) {
  Sprite square = engine_.resources().SolidSprite();
  AddSprite({0, 0}, square, Color::FromBytes(255, 0, 0)).enabled(false);
  AddSprite({0, 0}, square, Color::FromBytes(255, 0, 0)).object().SetActive(false);
  // Alpha 0 would leave no trace in the picture even if the sprite were drawn, so the count at the
  // end is what shows that it was skipped.
  AddSprite({0, 0}, square, Color{1, 0, 0, 0});
  AddSprite({0, 0}, std::nullopt);
  auto frame = Capture();
  EXPECT_EQ(frame->At(66, 48), kSky);
  EXPECT_EQ(engine_.renderer2d().lastDrawnCount(), 0u);
}

TEST_F(RenderTest, OnlySpritesTheCameraSeesAreDrawn) {
  Sprite square = engine_.resources().SolidSprite();
  // A row of squares one unit wide, at x 0 to 199, leaves far more outside the view than inside
  // it.
  for (int i = 0; i < 200; ++i)
    AddSprite({static_cast<float>(i), 0}, square);
  camera_->object().localPosition({100, 0});
  engine_.RunFrames(1);
  // The view spans x 94.5..105.5: squares centred at 95..105 overlap it; those at 94
  // and 106 only touch its edges.
  EXPECT_EQ(engine_.renderer2d().lastDrawnCount(), 11u);
}

TEST_F(RenderTest, CameraMovesTheView) {
  AddSprite({10, -3}, engine_.resources().SolidSprite(), Color::FromBytes(255, 0, 0));
  // Camera and sprite are moved by the same amount, so the sprite lands in the middle of the
  // window, at pixel (66, 48).
  camera_->object().localPosition({10, -3});
  auto frame = Capture();
  EXPECT_EQ(frame->At(66, 48), kRed);
  EXPECT_EQ(frame->At(10, 10), kSky);
}

TEST_F(RenderTest, AClippedSpriteShowsOnlyWhatLiesInsideItsClipFlippedOrNot) {
  // The sprite spans world x -0.5..0.5 (pixels 60..71); the clip keeps x >= 0 (66..71).
  SpriteRenderer& plain = AddSprite({0, 0}, engine_.resources().LoadSprite("half"));
  // The rectangle gives its lower-left corner, then width and height: here x 0 to 3 and y -2 to 2.
  // That is taller than the sprite, so only the left side is cut.
  plain.clip(RectF{0.0f, -2.0f, 3.0f, 4.0f});
  auto frame = Capture();
  EXPECT_EQ(frame->At(60, 48), kSky);
  EXPECT_EQ(frame->At(65, 48), kSky);
  EXPECT_EQ(frame->At(66, 48), kBlue);
  EXPECT_EQ(frame->At(71, 48), kBlue);
  // Mirrored, its red half is the one on the right, and stays.
  plain.object().localScale({-1.0f, 1.0f});
  frame = Capture();
  // The clip isn't mirrored along with the object: the left half is still the hidden one, though
  // it is now blue.
  EXPECT_EQ(frame->At(63, 48), kSky);
  EXPECT_EQ(frame->At(66, 48), kRed);
  EXPECT_EQ(frame->At(71, 48), kRed);
  // Cut from below: the rows under world y 0 (pixels 48..53) are gone.
  plain.object().localScale({1.0f, 1.0f});
  // This clip spans x -3 to 3, so both colours are back and only the height is cut.
  plain.clip(RectF{-3.0f, 0.0f, 6.0f, 3.0f});
  frame = Capture();
  EXPECT_EQ(frame->At(62, 47), kRed);
  EXPECT_EQ(frame->At(62, 48), kSky);
  // Nothing inside: nothing drawn.
  plain.clip(RectF{5.0f, 0.0f, 1.0f, 1.0f});
  frame = Capture();
  EXPECT_EQ(frame->At(62, 47), kSky);
  // A sprite wholly outside its clip is left out altogether, not drawn with no size.
  EXPECT_EQ(engine_.renderer2d().lastDrawnCount(), 0u);
}

// 300 x 200 is no multiple of 132 x 96: 300 / 132 is about 2.3 and 200 / 96 about 2.1, so the
// whole factor is 2. The rest is split evenly: (300 - 264) / 2 = 18 and (200 - 192) / 2 = 4.
class ScaledRenderTest : public RenderTest {
 protected:
  ScaledRenderTest() : RenderTest(300, 200) {}
};

TEST_F(ScaledRenderTest, ViewIsScaledByAWholeFactorAndCentred) {
  AddSprite({0, 0}, engine_.resources().LoadSprite("half"));
  auto frame = Capture();
  // Factor 2 (264 x 192), centred: origin at (18, 4). Pixel 60 of the view is 138..139.
  EXPECT_EQ(frame->At(18 + 2 * 60, 4 + 2 * 42), kRed);
  // One window pixel to the left of the doubled pixel 60, so a sprite placed half a view pixel off
  // would be noticed.
  EXPECT_EQ(frame->At(18 + 2 * 60 - 1, 4 + 2 * 42), kSky);
  // The added 1 picks the second half of the doubled last pixel.
  EXPECT_EQ(frame->At(18 + 2 * 71 + 1, 4 + 2 * 53 + 1), kBlue);
  // The margins around the view are black, not the camera's background colour.
  EXPECT_EQ(frame->At(17, 100), (test::Rgba{0, 0, 0, 255}));
  EXPECT_EQ(frame->At(18, 100), kSky);
  EXPECT_EQ(frame->At(18 + 264, 100), (test::Rgba{0, 0, 0, 255}));
}

// A canvas over the camera, with one element 100 x 20 in the window's middle.
class UiRenderTest : public RenderTest {
 protected:
  UiRenderTest() : RenderTest(200, 100) {
    // A black background lets the text tests count lit pixels without the sky among them.
    camera_->backgroundColor({0, 0, 0, 1});
    SceneObject& canvas = engine_.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    element_ = &engine_.scene().CreateObject("element", &canvas);
    // Anchored at the middle of the 200 x 100 window with no offset: 100 - 50 = 50 is the left
    // edge and 50 - 10 = 40 the top.
    element_->AddComponent<RectTransform>().SetAnchored({0.5f, 0.5f}, {0, 0}, {100, 20});
  }
  SceneObject* element_ = nullptr;
};

TEST_F(UiRenderTest, FilledImageShowsOnlyItsFractionFromTheLeft) {
  auto& image = element_->AddComponent<Image>();
  image.color(Color::FromBytes(255, 255, 0));
  // A quarter of 100 pixels is 25, so columns 50 to 74 are filled.
  image.fillAmount(0.25f);
  auto frame = Capture();
  // The element spans x 50..149, y 40..59.
  const test::Rgba yellow{255, 255, 0, 255};
  const test::Rgba black{0, 0, 0, 255};
  EXPECT_EQ(frame->At(50, 40), yellow);
  EXPECT_EQ(frame->At(74, 59), yellow);
  EXPECT_EQ(frame->At(75, 50), black);
  EXPECT_EQ(frame->At(49, 50), black);
  EXPECT_EQ(frame->At(60, 39), black);
  // Values above 1 are cut to 1 when set, so the image fills its rectangle and doesn't run past
  // it.
  image.fillAmount(2.0f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
  frame = Capture();
  EXPECT_EQ(frame->At(149, 59), yellow);
  EXPECT_EQ(frame->At(150, 59), black);
}

TEST_F(UiRenderTest, TextIsDrawnInsideItsRectangleInItsColour) {
  auto& text = element_->AddComponent<Text>();
  text.text("12500");
  text.fontSizePx(16);
  text.color(Color::FromBytes(255, 0, 0));
  auto frame = Capture();
  int inside = 0;
  int outside = 0;
  // Every pixel is visited because the exact shape of the digits isn't known here. The test asks
  // for enough lit pixels inside and none outside.
  for (int y = 0; y < frame->height(); ++y) {
    for (int x = 0; x < frame->width(); ++x) {
      const test::Rgba c = frame->At(x, y);
      const bool lit = c.r > 128;
      EXPECT_EQ(c.g, 0) << x << "," << y;  // red tint, nothing else
      const bool within = x >= 50 && x < 150 && y >= 40 && y < 60;
      (within ? inside : outside) += lit ? 1 : 0;
    }
  }
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);
}

// Rows of the frame with any lit pixel: the height the text takes.
int LitRows(const test::Picture& frame) {
  // A row counts once, at its first lit pixel, and the dark rows between two lines of text don't
  // count. The text must be bright on a dark background for this to work.
  int rows = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (frame.At(x, y).r > 128) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST_F(UiRenderTest, WrappedTextBreaksAtTheRectangleWidthAndAtNewlines) {
  auto& text = element_->AddComponent<Text>();
  text.text("Good luck Good luck Good luck");
  text.fontSizePx(12);
  auto frame = Capture();
  // Measured before wrap is turned on, so the text runs past the rectangle in one line. This
  // height is the yardstick for the later checks.
  const int oneLine = LitRows(*frame);
  ASSERT_GT(oneLine, 0);
  EXPECT_LE(oneLine, 14);
  text.wrap(true);
  frame = Capture();
  EXPECT_GE(LitRows(*frame), 2 * oneLine);  // about 170 pixels of text in 100: two lines
  text.wrap(false);
  // Wrapping is off again, so the newline alone has to make the second line.
  text.text("Good\nluck");
  frame = Capture();
  EXPECT_GT(LitRows(*frame), oneLine + 4);
}

TEST_F(UiRenderTest, CanvasIsDrawnOverTheCameraView) {
  // The square and the element both cover pixel (100, 50), the middle of the window, so its colour
  // tells which was drawn last.
  AddSprite({0, 0}, engine_.resources().SolidSprite(), Color::FromBytes(0, 0, 255));
  element_->AddComponent<Image>().color(Color::FromBytes(255, 0, 0));
  auto frame = Capture();
  EXPECT_EQ(frame->At(100, 50), kRed);
}

}  // namespace
}  // namespace kolo::engine
