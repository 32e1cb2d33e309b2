/*
 * Tests the parts laid over the game: timed captions, pop-ups copied from a hidden template, and
 * the swinging menu element. Time passes only through engine frames of a fixed 1/60 second, so
 * each test counts frames instead of waiting. Pop-ups are answered by clicking their buttons in
 * code; the closing is checked a frame later through the object's id, because a reference to a
 * closed pop-up is no longer valid.
 */
#include <gtest/gtest.h>

#include "engine/button.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "engine/tweens.hpp"
#include "presentation/game_hud_builder.hpp"
#include "presentation/game_overlay.hpp"
#include "presentation/info_popup_controller.hpp"
#include "presentation/kolo_menu_animation.hpp"
#include "presentation/simple_selection_popup_controller.hpp"
#include "presentation_fixture.hpp"

namespace kolo::test {
namespace {

class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() : engine_(MakeEngine()) {
    ui_ = &engine_->scene().CreateObject("UI");
    overlay_ = &BuildGameOverlay(*ui_);
  }
  // Turns seconds into frames at 60 a second; adding 0.5 rounds to the nearest, so a product just
  // under a whole number does not lose a frame: 0.9 s is 54 frames.
  void Seconds(float s) { engine_->RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  std::string Caption() { return overlay_->text()->text(); }

  std::unique_ptr<engine::Engine> engine_;
  engine::SceneObject* ui_ = nullptr;
  GameOverlay* overlay_ = nullptr;
};

TEST_F(OverlayTest, ACaptionClosesAfterItsTime) {
  EXPECT_FALSE(overlay_->shown());
  overlay_->Show("Level 3", 1.0f);
  EXPECT_TRUE(overlay_->shown());
  EXPECT_EQ(Caption(), "Level 3");
  // 54 frames are short of the 60 the caption lasts; the 12 after them pass it.
  Seconds(0.9f);
  EXPECT_TRUE(overlay_->shown());
  Seconds(0.2f);
  EXPECT_FALSE(overlay_->shown());
  EXPECT_EQ(Caption(), "");
}

TEST_F(OverlayTest, ALaterCaptionIsNotClosedByTheEarliersTimer) {
  overlay_->Show("Level 1", 1.0f);
  Seconds(0.5f);
  // A negative time sets no closing time, and the first caption's timer would have run out 0.5 s
  // into the wait that follows.
  overlay_->Show("GAME OVER !", -1.0f);
  Seconds(2.0f);
  EXPECT_TRUE(overlay_->shown());
  EXPECT_EQ(Caption(), "GAME OVER !");
  // A timed caption after it closes on its own time, not the first one's.
  overlay_->Show("Good luck", 1.0f);
  Seconds(0.6f);
  overlay_->Show("COMPLETE LEVEL 1", 1.0f);
  // Now 1.2 s after "Good luck", whose timer would have ended at 1.0 s, but only 0.6 s into the
  // new caption. The last 0.5 s brings that one to 1.1 s.
  Seconds(0.6f);
  EXPECT_EQ(Caption(), "COMPLETE LEVEL 1");
  Seconds(0.5f);
  EXPECT_FALSE(overlay_->shown());
}

TEST_F(OverlayTest, ZeroTimeStaysUntilClosed) {
  overlay_->Show("Level 2", 0.0f);
  Seconds(5.0f);
  EXPECT_TRUE(overlay_->shown());
  overlay_->Close();
  EXPECT_FALSE(overlay_->shown());
  EXPECT_EQ(Caption(), "");
}

// A pop-up template as a scene would hold it: hidden, with a title, a text and buttons.
template <class Controller>
Controller& MakePopupTemplate(engine::SceneObject& parent, bool withCancel) {
  // Builds the widgets as children of one object and hands their addresses to the controller. The
  // controller's ShowPopup makes the pop-ups from this template, so the place set here is the one
  // the copies must have.
  engine::Scene& scene = parent.scene();
  engine::SceneObject& popup = scene.CreateObject("Popup", &parent);
  popup.AddComponent<engine::RectTransform>();
  popup.localPosition({3.0f, 4.0f});
  auto& title = scene.CreateObject("Title", &popup).AddComponent<engine::Text>();
  auto& text = scene.CreateObject("Text", &popup).AddComponent<engine::Text>();
  auto& confirm = scene.CreateObject("Confirm", &popup).AddComponent<engine::Button>();
  popup.SetActive(false);
  // The choice has to be made at compile time: the two controllers take a different number of
  // widgets, and with a plain if the branch not taken would fail to compile. Without withCancel
  // the Cancel button exists but is not handed over; the other branch has no use for the flag.
  if constexpr (std::is_same_v<Controller, SimpleSelectionPopupController>) {
    auto& cancel = scene.CreateObject("Cancel", &popup).AddComponent<engine::Button>();
    auto& c = popup.AddComponent<Controller>();
    c.widgets(&title, &text, &confirm, withCancel ? &cancel : nullptr);
    return c;
  } else {
    auto& c = popup.AddComponent<Controller>();
    c.widgets(&title, &text, &confirm);
    return c;
  }
}

// Looks the button up by name inside the given pop-up, so a click reaches that copy's button and
// not the template's. The name must exist among its children.
engine::Button& ButtonOf(engine::SceneObject& popup, const char* name) {
  return *popup.FindChild(name)->GetComponent<engine::Button>();
}

TEST_F(OverlayTest, TwoPopupsAreIndependentCopies) {
  auto& tmpl = MakePopupTemplate<SimpleSelectionPopupController>(*ui_, true);
  std::vector<std::string> answers;
  // Both pop-ups are open at once and write to the same list, so the list shows which one answered
  // and in what order.
  engine::SceneObject& first = tmpl.ShowPopup(
      "Revive?", "Watch", [&] { answers.push_back("yes 1"); }, [&] { answers.push_back("no 1"); });
  engine::SceneObject& second = tmpl.ShowPopup(
      "", "", [&] { answers.push_back("yes 2"); }, [&] { answers.push_back("no 2"); });
  EXPECT_NE(&first, &second);
  EXPECT_TRUE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  EXPECT_EQ(first.localPosition(), (engine::Vec2{3.0f, 4.0f}));
  EXPECT_EQ(first.parent(), ui_);
  EXPECT_EQ(first.FindChild("Title")->GetComponent<engine::Text>()->text(), "Revive?");
  EXPECT_FALSE(tmpl.object().activeSelf()) << "the template is never shown";

  // The ids are taken while both pop-ups exist; after closing, looking up an id is the valid way
  // to ask whether the object is still there.
  const std::uint64_t firstId = first.id();
  const std::uint64_t secondId = second.id();
  ButtonOf(second, "Cancel").Click();
  // The object lasts until the frame runs, so its buttons can still be clicked; the first answer
  // must be the only one recorded.
  ButtonOf(second, "Confirm").Click();  // the same frame: the pop-up has answered already
  engine_->RunFrames(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"no 2"}));
  EXPECT_EQ(engine_->scene().FindById(secondId), nullptr);
  // An assertion that stops the test, since the next step uses the first pop-up.
  ASSERT_NE(engine_->scene().FindById(firstId), nullptr);
  ButtonOf(first, "Confirm").Click();
  engine_->RunFrames(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"no 2", "yes 1"}));
  EXPECT_EQ(engine_->scene().FindById(firstId), nullptr);
  // The template outlives its copies and can be shown again.
  EXPECT_NE(engine_->scene().FindById(tmpl.object().id()), nullptr);
}

// An empty action must not keep a pop-up open. The second half does the same for the pop-up with
// one button, and checks that closing one copy does not run the other's action.
TEST_F(OverlayTest, APopupWithoutActionsStillCloses) {
  auto& tmpl = MakePopupTemplate<SimpleSelectionPopupController>(*ui_, true);
  engine::SceneObject& popup = tmpl.ShowPopup("t", "x", nullptr, nullptr);
  const std::uint64_t id = popup.id();
  ButtonOf(popup, "Confirm").Click();
  engine_->RunFrames(1);
  EXPECT_EQ(engine_->scene().FindById(id), nullptr);

  auto& info = MakePopupTemplate<InfoPopupController>(*ui_, false);
  int confirmed = 0;
  engine::SceneObject& one = info.ShowPopup("Title", "Text", [&] { ++confirmed; });
  engine::SceneObject& two = info.ShowPopup("Title", "Text", nullptr);
  const std::uint64_t oneId = one.id(), twoId = two.id();
  ButtonOf(two, "Confirm").Click();
  engine_->RunFrames(1);
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(engine_->scene().FindById(twoId), nullptr);
  ButtonOf(one, "Confirm").Click();
  engine_->RunFrames(1);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(engine_->scene().FindById(oneId), nullptr);
}

TEST_F(OverlayTest, TheMenuAnimationSwingsBetweenItsPlaceAndARandomHeightAbove) {
  engine::SceneObject& element = engine_->scene().CreateObject("Logo", ui_);
  auto& rect = element.AddComponent<engine::RectTransform>();
  rect.anchoredPosition({0.0f, 100.0f});
  auto& animation = element.AddComponent<KoloMenuAnimation>();
  int lo = 0, hi = 0;
  animation.random([&](int a, int b) {
    lo = a;
    hi = b;
    return 420;
  });
  engine_->RunFrames(1);
  EXPECT_EQ(lo, 300);
  EXPECT_EQ(hi, 499);
  EXPECT_FLOAT_EQ(animation.target(), 520.0f);
  // One frame has already moved the tween, so 29 more make 30, half of the one-second rise.
  EXPECT_TRUE(engine_->tweens().IsPlaying(animation.tween()));
  // The first frame ran the tween for one frame time: count frames from there.
  engine_->RunFrames(29);  // 0.5 s
  // An out-circular curve at half time is at the square root of 1 - 0.25, about 0.87 of the way:
  // near 464, where an even rise would be at 310.
  const float half = rect.anchoredPosition().y;
  // Out-circular: more than half the way at half the time.
  EXPECT_GT(half, 100.0f + 420.0f * 0.5f);
  engine_->RunFrames(30);  // 1 s
  EXPECT_NEAR(rect.anchoredPosition().y, 520.0f, 1.0f);
  // Frame 90 is as far after the top at frame 60 as frame 30 was before it, so the height must be
  // the same.
  engine_->RunFrames(30);  // 1.5 s: back along the same path
  EXPECT_NEAR(rect.anchoredPosition().y, half, 0.01f);
  engine_->RunFrames(30);  // 2 s, where the curve is steep: summed frame times are not exact
  EXPECT_NEAR(rect.anchoredPosition().y, 100.0f, 1.0f);
  EXPECT_TRUE(engine_->tweens().IsPlaying(animation.tween())) << "without end";

  engine::SceneObject& other = engine_->scene().CreateObject("Other", ui_);
  auto& otherRect = other.AddComponent<engine::RectTransform>();
  // Here the animation uses its own random source. The element starts at height 0, so the target
  // equals the number drawn, with both 300 and 499 allowed.
  auto& standard = other.AddComponent<KoloMenuAnimation>();
  engine_->RunFrames(1);
  EXPECT_GE(standard.target() - otherRect.anchoredPosition().y, 0.0f);
  EXPECT_GE(standard.target(), 300.0f);
  EXPECT_LE(standard.target(), 499.0f);
}

}  // namespace
}  // namespace kolo::test
