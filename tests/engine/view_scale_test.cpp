// With a software renderer the engine scales a view into the window itself: its pixels
// must be SDL's nearest-neighbour copy's, at every whole factor and wherever the view
// sits, with sprites tinted, see-through, turned and flipped on it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/camera.hpp"
#include "engine/renderer_2d.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

// The pixels where two frames of the same size differ.
int Differences(const SDL_Surface& a, const SDL_Surface& b) {
  int differ = 0;
  for (int y = 0; y < a.h; ++y) {
    const auto* rowA = static_cast<const std::uint8_t*>(a.pixels) + y * a.pitch;
    const auto* rowB = static_cast<const std::uint8_t*>(b.pixels) + y * b.pitch;
    differ += std::memcmp(rowA, rowB, static_cast<std::size_t>(a.w) * 4) != 0 ? 1 : 0;
  }
  return differ;
}

struct Case {
  int windowW;
  int windowH;
  RectF viewport;
};

TEST(ViewScale, TheEnginesWholeFactorCopyIsSdlsCopy) {
  const auto dir = test::MakeTempDir("view-scale");
  test::WritePng(dir / "tile.png", 12, 12, [](int x, int y) {
    return test::Rgba{static_cast<std::uint8_t>(20 * x), static_cast<std::uint8_t>(20 * y),
                      static_cast<std::uint8_t>((x * y) % 256),
                      static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : 90 + 12 * x)};
  });
  // Factors 1 (SDL's own unscaled copy) to 7, the view centred, at a corner, off centre.
  const Case cases[] = {
      {66, 48, {0.0f, 0.0f, 1.0f, 1.0f}},     {132, 96, {0.0f, 0.0f, 1.0f, 1.0f}},
      {300, 200, {0.0f, 0.0f, 1.0f, 1.0f}},   {640, 480, {0.1f, 0.2f, 0.7f, 0.8f}},
      {1000, 400, {0.0f, 0.0f, 0.5f, 1.0f}},  {700, 700, {0.3f, 0.0f, 0.7f, 0.6f}},
      {520, 380, {0.0f, 0.05f, 0.95f, 0.9f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
    Engine engine(test::HeadlessConfig(dir, c.windowW, c.windowH));
    Scene& scene = engine.scene();
    auto& camera = scene.CreateObject("camera").AddComponent<Camera>();
    camera.backgroundColor(Color::FromBytes(40, 60, 90));
    camera.SetTargetSize(66, 48);
    camera.viewport(c.viewport);
    const auto tile = engine.resources().LoadSprite("tile");
    ASSERT_TRUE(tile.has_value());
    for (int i = 0; i < 12; ++i) {
      SceneObject& object = scene.CreateObject("sprite");
      object.localPosition({-2.5f + 0.45f * static_cast<float>(i), 1.5f - 0.3f * i});
      auto& sprite = object.AddComponent<SpriteRenderer>();
      sprite.sprite(*tile);
      sprite.color(Color::FromBytes(255, static_cast<std::uint8_t>(255 - 15 * i), 200,
                                    static_cast<std::uint8_t>(255 - 10 * i)));
      if (i % 3 == 1) object.localRotation(30.0f * static_cast<float>(i));
      if (i % 4 == 2) object.localScale({-1.0f, 1.0f});
    }
    for (int frame = 0; frame < 3; ++frame) {
      engine.RunFrames(1);
      std::string error;
      engine.renderer2d().scaleViewsItself(true);
      engine.DrawWholeNextFrame();
      const OwnedSurface itself = engine.ReadFrame(error);
      ASSERT_NE(itself, nullptr) << error;
      engine.renderer2d().scaleViewsItself(false);
      engine.DrawWholeNextFrame();
      const OwnedSurface bySdl = engine.ReadFrame(error);
      ASSERT_NE(bySdl, nullptr) << error;
      EXPECT_EQ(Differences(*itself, *bySdl), 0) << "frame " << frame;
    }
  }
}

}  // namespace
}  // namespace kolo::engine
