/*
 * Checks how anchored rectangles turn into pixels and which button callbacks a stream of pointer
 * events sets off. The parameterised cases resolve a rectangle directly against a parent, while
 * the other tests build a headless 200 x 100 engine and read results after a frame. Pushed events
 * wait in a queue until RunFrames handles them, and moved or newly made elements are likewise
 * given a frame before being looked at. Button handlers append to one shared log, so its order is
 * the order of the callbacks.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/image.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/ui_system.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

struct LayoutCase {
  Vec2 anchorMin, anchorMax, position, size, pivot;
  RectF expected;  // in a 200 x 100 window, y upward
  // GoogleTest finds this by argument-dependent lookup, so a failing case is named by its anchors
  // instead of by its raw bytes.
  friend void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << "anchors " << c.anchorMin.x << "," << c.anchorMin.y << "-" << c.anchorMax.x << ","
         << c.anchorMax.y;
  }
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, AnchoredRectangleResolvesInsideItsParent) {
  const LayoutCase& c = GetParam();
  RectTransform rect;
  rect.anchorMin(c.anchorMin);
  rect.anchorMax(c.anchorMax);
  rect.anchoredPosition(c.position);
  // The size is added to the span between the anchors: with anchors 0 to 1 across 200 pixels, -20
  // gives a width of 180. Where both anchors coincide the span is zero and this is the size
  // itself.
  rect.sizeDelta(c.size);
  rect.pivot(c.pivot);
  const RectF r = rect.Resolve({0, 0, 200, 100}, 1.0f);
  EXPECT_FLOAT_EQ(r.x, c.expected.x);
  EXPECT_FLOAT_EQ(r.y, c.expected.y);
  EXPECT_FLOAT_EQ(r.w, c.expected.w);
  EXPECT_FLOAT_EQ(r.h, c.expected.h);
}

// In the second case the anchor point is (0, 100); moved by (10, -5) it is (10, 95), and with the
// pivot on the top edge the bottom lies at 95 - 20 = 75. The last case expects y = 300 in a parent
// 100 high, so nothing clamps a rectangle to its parent.
INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutTest,
    ::testing::Values(
        // Centred, fixed size.
        LayoutCase{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {0.5f, 0.5f}, {80, 40, 40, 20}},
        // Top-left corner, pivot top-left, moved right and down.
        LayoutCase{{0, 1}, {0, 1}, {10, -5}, {40, 20}, {0, 1}, {10, 75, 40, 20}},
        // Stretched across the bottom half, inset by 10 each side.
        LayoutCase{{0, 0}, {1, 0.5f}, {0, 0}, {-20, 0}, {0.5f, 0.5f}, {10, 0, 180, 50}},
        // Anchored y moved up.
        LayoutCase{{0.5f, 0}, {0.5f, 0}, {0, 300}, {10, 10}, {0.5f, 0}, {95, 300, 10, 10}}));

TEST(LayoutScale, AnElementsScaleSizesItAndAllBelowItButNotItsOwnPlace) {
  Engine engine(test::HeadlessConfig(test::MakeTempDir("ui"), 200, 100));
  SceneObject& canvas = engine.scene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>().scaleFactor(2.0f);
  // At (10, 5) from the bottom-left in canvas pixels (20, 10 in the window), 20 x 10 of
  // its own pixels drawn three times as large as the canvas draws them.
  SceneObject& group = engine.scene().CreateObject("Group", &canvas);
  auto& groupRect = group.AddComponent<RectTransform>();
  // With the pivot at the bottom-left corner, the anchored position is that corner and scaling
  // leaves it in place, which keeps the expected x and y simple.
  groupRect.pivot({0, 0});
  groupRect.SetAnchored({0, 0}, {10, 5}, {20, 10});
  // The group's own offset still uses the canvas factor alone, 10 x 2 = 20; its size and
  // everything in the child use 2 x 3 = 6.
  groupRect.scale(3.0f);
  SceneObject& child = engine.scene().CreateObject("Child", &group);
  auto& childRect = child.AddComponent<RectTransform>();
  childRect.pivot({0, 0});
  childRect.SetAnchored({0, 0}, {1, 2}, {4, 3});
  child.AddComponent<Image>();
  engine.RunFrames(1);
  const RectF g = groupRect.screenRect();
  EXPECT_FLOAT_EQ(g.x, 20.0f);
  EXPECT_FLOAT_EQ(g.y, 10.0f);
  EXPECT_FLOAT_EQ(g.w, 120.0f);  // 20 x 2 x 3
  EXPECT_FLOAT_EQ(g.h, 60.0f);
  const RectF c = childRect.screenRect();
  EXPECT_FLOAT_EQ(c.x, 26.0f);  // 20 + 1 x 6
  EXPECT_FLOAT_EQ(c.y, 22.0f);  // 10 + 2 x 6
  EXPECT_FLOAT_EQ(c.w, 24.0f);
  EXPECT_FLOAT_EQ(c.h, 18.0f);
}

// A 200 x 100 window with a 60 x 40 button in the left half and one in the right.
class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() : engine_(test::HeadlessConfig(test::MakeTempDir("ui"), 200, 100)) {
    canvas_ = &engine_.scene().CreateObject("Canvas");
    canvas_->AddComponent<Canvas>();
    left_ = &AddButton("left", {50, 50});
    right_ = &AddButton("right", {150, 50});
    engine_.RunFrames(1);  // lays the elements out
  }

  // Both centres have y = 50, half the window height, so the same number hits the button whether y
  // is counted from the top or the bottom.
  Button& AddButton(const std::string& name, Vec2 centre) {
    SceneObject& object = engine_.scene().CreateObject(name, canvas_);
    object.AddComponent<RectTransform>().SetAnchored({0, 0}, centre, {60, 40});
    object.AddComponent<Image>();
    auto& button = object.AddComponent<Button>();
    // The name is captured by value because the handler outlives the reference passed in.
    button.onClick.Add([this, name] { log_.push_back(name + " click"); });
    button.onPointerEnter.Add([this, name] { log_.push_back(name + " enter"); });
    button.onPointerExit.Add([this, name] { log_.push_back(name + " exit"); });
    return button;
  }

  Engine engine_;
  SceneObject* canvas_ = nullptr;
  Button* left_ = nullptr;
  Button* right_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(ButtonTest, MousePressAndReleaseOnAButtonEntersClicksAndExits) {
  test::PushMouseButton(50, 50, true);
  engine_.RunFrames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"left enter"}));
  // Still inside the button, so a small movement between press and release keeps the click. The
  // exit follows although the pointer has not left: the mouse counts as over a button while it is
  // held down.
  test::PushMouseButton(52, 48, false);
  engine_.RunFrames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"left enter", "left click", "left exit"}));
}

TEST_F(ButtonTest, MouseMovingWithoutAButtonHeldDoesNotEnter) {
  test::PushMouseMove(50, 50);
  engine_.RunFrames(1);
  EXPECT_TRUE(log_.empty());
}

TEST_F(ButtonTest, SlidingOffAndReleasingElsewhereIsNoClick) {
  test::PushMouseButton(50, 50, true);
  // All three events fall in one frame and must be handled one by one; taking just the last
  // position would lose the enter and exit pairs.
  test::PushMouseMove(150, 50);
  test::PushMouseButton(150, 50, false);
  engine_.RunFrames(1);
  const std::vector<std::string> expected{"left enter", "left exit", "right enter", "right exit"};
  EXPECT_EQ(log_, expected);
}

TEST_F(ButtonTest, DisabledButtonStillEntersAndExitsButDoesNotClick) {
  left_->interactable(false);
  int pointerClicks = 0;
  // The raw pointer click still arrives at a disabled button; interactable holds back onClick
  // alone.
  left_->onPointerClick.Add([&] { ++pointerClicks; });
  test::PushMouseButton(50, 50, true);
  test::PushMouseButton(50, 50, false);
  engine_.RunFrames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"left enter", "left exit"}));
  EXPECT_EQ(pointerClicks, 1);
}

TEST_F(ButtonTest, TwoFingersHoldTwoButtonsAtOnce) {
  // Window y grows downward; fingers come in fractions of the window.
  test::PushFinger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
  // 0.75 x 200 = 150 and 0.5 x 100 = 50, the right button's centre. The differing finger ids keep
  // the two presses apart.
  test::PushFinger(SDL_FINGERDOWN, 2, 0.75f, 0.5f);
  engine_.RunFrames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"left enter", "right enter"}));
  test::PushFinger(SDL_FINGERUP, 2, 0.75f, 0.5f);
  engine_.RunFrames(1);
  EXPECT_EQ(log_.back(), "right exit");
  // 0.05 x 200 = 10, outside the left button, whose edge is at 50 - 30 = 20.
  test::PushFinger(SDL_FINGERMOTION, 1, 0.05f, 0.5f);  // slides off the left key
  engine_.RunFrames(1);
  EXPECT_EQ(log_.back(), "left exit");
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "left click"), 0);
}

TEST_F(ButtonTest, AnImageOnTopCatchesThePointerFromTheButtonBelow) {
  SceneObject& cover = engine_.scene().CreateObject("cover", canvas_);
  // Spans x from 0 to 100, hiding the whole left button but not the right one, which starts at
  // 120.
  cover.AddComponent<RectTransform>().SetAnchored({0, 0}, {50, 50}, {100, 100});
  auto& image = cover.AddComponent<Image>();
  engine_.RunFrames(1);
  // Null although a button lies underneath: the topmost raycast target ends the search even when
  // it has no button.
  EXPECT_EQ(engine_.ui().HitTest({50, 50}), nullptr);
  image.raycastTarget(false);
  engine_.RunFrames(1);
  EXPECT_EQ(engine_.ui().HitTest({50, 50}), left_);
  cover.SetActive(false);
  left_->object().SetActive(false);
  engine_.RunFrames(1);
  EXPECT_EQ(engine_.ui().HitTest({50, 50}), nullptr);
  EXPECT_EQ(engine_.ui().HitTest({150, 50}), right_);
}

TEST_F(ButtonTest, FocusLossExitsAHeldButton) {
  test::PushMouseButton(50, 50, true);
  engine_.RunFrames(1);
  // Queued ahead of the release, so the hold has already ended when the button comes up and no
  // click follows.
  test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  test::PushMouseButton(50, 50, false);
  engine_.RunFrames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"left enter", "left exit"}));
}

TEST_F(ButtonTest, CopiedButtonDoesNotCallTheTemplatesHandlers) {
  SceneObject& copy = engine_.scene().Instantiate(left_->object(), canvas_);
  copy.GetComponent<RectTransform>()->anchoredPosition({50, 50});
  // The copy now sits at the same place, so the template is switched off to leave the copy alone
  // there.
  left_->object().SetActive(false);
  engine_.RunFrames(1);
  // Called directly, without pointer events, so an empty log shows that the handlers logging
  // "left" were not carried over by Instantiate.
  copy.GetComponent<Button>()->Click();
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace kolo::engine
