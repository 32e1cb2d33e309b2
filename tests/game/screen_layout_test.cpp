// Where things land on screen, upright and wide: the panels and their words inside the
// game's screen, the keypad and display beside it within reach of the mouse, the layout
// key, and the cards over the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "engine/ui_system.hpp"
#include "flow/game_controller.hpp"
#include "flow/menu_selections.hpp"
#include "flow/on_press_button.hpp"
#include "flow/paged_panel.hpp"
#include "flow/phone_buttons.hpp"
#include "handset_fixture.hpp"
#include "handset_layout.hpp"
#include "services/ads_manager.hpp"
#include "services/local_ad_network.hpp"

namespace kolo::test {
namespace {

/// The screen (the game camera's viewport) in window pixels, y up, as last laid out.
engine::RectF ScreenRect(Handset& h) {
  int w = 0;
  int height = 0;
  h.engine().WindowSize(w, height);
  const engine::RectF v = h.parts().layout->screenViewport();
  return {v.x * w, v.y * height, v.w * w, v.h * height};
}

std::string Describe(const engine::RectF& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h);
}

/// Fails for every shown element under `root`, and every text's letters as drawn, that
/// reach outside `screen`.
void ExpectInside(const engine::SceneObject& root, const engine::RectF& screen,
                  const std::string& where) {
  constexpr float kSlack = 0.5f;  // rounding of the viewport's fractions
  auto inside = [&](const engine::RectF& r) {
    return r.x >= screen.x - kSlack && r.y >= screen.y - kSlack &&
           r.x + r.w <= screen.x + screen.w + kSlack && r.y + r.h <= screen.y + screen.h + kSlack;
  };
  if (!root.activeInHierarchy()) return;
  if (const auto* rect = root.GetComponent<engine::RectTransform>()) {
    const engine::RectF r = rect->screenRect();
    EXPECT_TRUE(inside(r)) << where << ": " << root.name() << " at " << Describe(r);
    const auto* text = root.GetComponent<engine::Text>();
    if (text != nullptr && !text->text().empty()) {
      const auto w = static_cast<float>(text->drawnWidthPx());
      const auto h = static_cast<float>(text->drawnHeightPx());
      float x = r.x;
      if (text->alignment() == engine::Text::Align::Center) x = r.x + (r.w - w) / 2;
      if (text->alignment() == engine::Text::Align::Right) x = r.x + r.w - w;
      const engine::RectF letters{x, r.y + (r.h - h) / 2, w, h};
      EXPECT_GT(w, 0.0f) << where << ": \"" << text->text() << "\" was not drawn";
      EXPECT_TRUE(inside(letters)) << where << ": \"" << text->text() << "\" reaches "
                                   << Describe(letters) << " beyond " << Describe(screen);
    }
  }
  for (const engine::SceneObject* child : root.children())
    ExpectInside(*child, screen, where);
}

struct Window {
  int w, h;
  app::Arrangement arrangement;
};

// The upright handset of the headless pictures, and three landscape windows (960 x 540 with
// the keypad at 1).
const Window kWindows[] = {{0, 0, app::Arrangement::Handset},
                           {960, 540, app::Arrangement::Wide},
                           {1024, 768, app::Arrangement::Wide},
                           {1920, 1080, app::Arrangement::Wide}};

std::string Named(const Window& window) {
  return window.w == 0 ? std::string("handset")
                       : std::to_string(window.w) + "x" + std::to_string(window.h);
}

engine::RectF RectOf(const engine::SceneObject& object) {
  return object.GetComponent<engine::RectTransform>()->screenRect();
}

TEST(ScreenLayout, TheTutorialAndHighScorePanelsAndTheirWordsStayInsideTheScreen) {
  for (const Window& window : kWindows) {
    SCOPED_TRACE(Named(window));
    TempFolder data;
    Handset h(data.path(), {.windowW = window.w, .windowH = window.h});
    h.Frames(2);
    ASSERT_EQ(h.parts().layout->arrangement(), window.arrangement);
    h.Tap(SDL_SCANCODE_UP);  // Tutorial
    h.Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(h.parts().tutorialPanel->activeSelf());
    PagedPanel& pages = *h.parts().tutorialPages;
    // Every page, until Down wraps round to the first again.
    std::size_t seen = 0;
    do {
      h.Frames(1);  // drawn, so every text has its letters
      const std::string page = std::to_string(pages.page() + 1);
      h.Shot(Named(window) + "_tutorial_page_" + page);
      ExpectInside(*h.parts().tutorialPanel, ScreenRect(h), "page " + page);
      h.Tap(SDL_SCANCODE_DOWN);
    } while (pages.page() != 0 && ++seen < 10);
    EXPECT_GE(seen, 4u) << "five pages";
    h.Tap(SDL_SCANCODE_ESCAPE);
    h.parts().controller->TestAddHighScores();  // a full table
    h.Tap(SDL_SCANCODE_UP);                     // High score
    h.Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(h.parts().highScorePanel->activeSelf());
    h.Frames(1);
    h.Shot(Named(window) + "_high_scores");
    ExpectInside(*h.parts().highScorePanel, ScreenRect(h), "high scores");
  }
}

/// In a `w` x `h` window: wide at `scale` and `sideScale`, the display and every key on the
/// side panel right of the screen, the pointer at each key's middle reaching that key, and a
/// click on Down moving the menu.
void ExpectWideKeysWithinReach(int w, int h, int scale, int sideScale) {
  TempFolder data;
  Handset hs(data.path(), {.windowW = w, .windowH = h});
  hs.Frames(2);
  const app::HandsetLayout& layout = *hs.parts().layout;
  ASSERT_EQ(layout.arrangement(), app::Arrangement::Wide);
  ASSERT_EQ(layout.scale(), scale);
  ASSERT_EQ(layout.sideScale(), sideScale);
  const engine::RectF screen = ScreenRect(hs);
  EXPECT_FLOAT_EQ(screen.w, 132.0f * static_cast<float>(scale));
  const engine::SceneObject* panel = hs.parts().gameView->parent()->FindChild("Side Panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->activeInHierarchy());
  const engine::RectF side = RectOf(*panel);
  EXPECT_GE(side.x, screen.x + screen.w) << "beside the screen, on its right";
  EXPECT_LE(side.x + side.w, static_cast<float>(w));
  ExpectInside(*hs.parts().gameView->FindChild("Display"), side, "display");
  hs.parts().controller->ChangeToGameScreen();  // the display shows with the game view
  hs.Frames(1);
  ExpectInside(*hs.parts().gameView->FindChild("Display"), side, "display");
  hs.parts().controller->ChangeToMenuScreen();
  hs.Frames(1);
  int keys = 0;
  const PhoneButtons& buttons = *hs.parts().phoneButtons;
  for (OnPressButton* key :
       {buttons.selectButton,  buttons.upButton,      buttons.backButton,    buttons.leftButton,
        buttons.centerButton,  buttons.rightButton,   buttons.settingButton, buttons.downButton,
        buttons.exitButton,    buttons.number0Button, buttons.number1Button, buttons.number2Button,
        buttons.number3Button, buttons.number4Button, buttons.number5Button, buttons.number6Button,
        buttons.number7Button, buttons.number8Button, buttons.number9Button, buttons.dotButton,
        buttons.sharpButton}) {
    const engine::RectF r = RectOf(key->object());
    ExpectInside(key->object(), side, key->object().name());
    EXPECT_FLOAT_EQ(r.w, 40.0f * static_cast<float>(sideScale)) << key->object().name();
    // The pointer at the key's middle (window pixels from the top-left) reaches this key.
    const engine::Vec2 middle{r.x + r.w / 2, static_cast<float>(h) - (r.y + r.h / 2)};
    EXPECT_EQ(hs.engine().ui().HitTest(middle), key->object().GetComponent<engine::Button>())
        << key->object().name();
    ++keys;
  }
  EXPECT_EQ(keys, 21);
  // A click of the mouse on the Down key moves the menu, as on the upright handset.
  OnPressButton& down = *buttons.downButton;
  const engine::RectF r = RectOf(down.object());
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(r.x + r.w / 2);
  e.button.y = h - static_cast<int>(r.y + r.h / 2);
  SDL_PushEvent(&e);
  hs.Frames(1);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  hs.Frames(1);
  EXPECT_EQ(hs.parts().selections->CurrentSelection(), MenuSelections::Selection::HighScore);
  hs.Shot("wide_menu_" + std::to_string(w) + "x" + std::to_string(h));
}

TEST(ScreenLayout, WideEveryKeyAndTheDisplaySitBesideTheScreenAndTheMouseReachesEachKey) {
  struct Case {
    int w, h, scale, sideScale;
  };
  // A desktop window, and one too low for the keypad at 2 (the keypad at 1 beside the
  // screen at 4).
  for (const Case c : {Case{1920, 1080, 8, 3}, Case{960, 540, 4, 1}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ExpectWideKeysWithinReach(c.w, c.h, c.scale, c.sideScale);
  }
}

TEST(ScreenLayout, TheLayoutKeyShowsTheOtherArrangementAndTogglingBackIsAutoAgain) {
  struct Case {
    Window window;
    app::LayoutChoice firstPress;
  };
  const Case cases[] = {{{1920, 1080, app::Arrangement::Wide}, app::LayoutChoice::Handset},
                        {{0, 0, app::Arrangement::Handset}, app::LayoutChoice::Wide}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Named(c.window));
    TempFolder data;
    Handset h(data.path(), {.windowW = c.window.w, .windowH = c.window.h});
    h.Frames(2);
    ASSERT_EQ(h.parts().layout->arrangement(), c.window.arrangement);
    const engine::RectF before = ScreenRect(h);
    h.Tap(SDL_SCANCODE_L);
    EXPECT_NE(h.parts().layout->arrangement(), c.window.arrangement);
    EXPECT_EQ(h.parts().layout->choice(), c.firstPress);
    EXPECT_EQ(h.store().GetString(app::HandsetLayout::LAYOUT_KEY),
              app::LayoutChoiceName(c.firstPress));
    EXPECT_NE(ScreenRect(h).w, before.w);
    h.Tap(SDL_SCANCODE_L);
    EXPECT_EQ(h.parts().layout->arrangement(), c.window.arrangement);
    EXPECT_EQ(h.parts().layout->choice(), app::LayoutChoice::Auto);
    EXPECT_EQ(h.store().GetString(app::HandsetLayout::LAYOUT_KEY), "auto");
    EXPECT_EQ(ScreenRect(h).w, before.w);
    // The cards go where the screen is, whichever the arrangement.
    const LocalAdSettings& cards = AdsManager::Existing()->localNetwork()->settings();
    const engine::RectF area = h.parts().layout->cardViewport();
    EXPECT_FLOAT_EQ(cards.cardAnchorMin.x, area.x);
    EXPECT_FLOAT_EQ(cards.cardAnchorMin.y, area.y);
    EXPECT_FLOAT_EQ(cards.cardAnchorMax.x, area.x + area.w);
    EXPECT_FLOAT_EQ(cards.cardAnchorMax.y, area.y + area.h);
  }
}

// The banner's line was drawn at one size in every window: over a large layout its letters
// were the smallest on screen by far (a tenth of the keys' words in a 3840 x 2160 window).
// It grows with the side's scale, as the keys' words do (against the handset at 2, which
// its tips were written for), into the room the layout leaves: never at the play view's
// cost.
TEST(ScreenLayout, TheBannerGrowsWithTheKeysWordsIntoTheRoomTheLayoutLeaves) {
  struct Case {
    int w, h;
    float bannerPx;
  };
  const Case cases[] = {
      {0, 0, 22.0f},        // the handset at 2, as before
      {1280, 720, 22.0f},   // the keys at 2
      {1920, 1080, 33.0f},  // the keys at 3: half as large again
      {3840, 2160, 77.0f},  // the keys at 7
      {1080, 1920, 50.0f},  // the handset at 5 leaves 50 of the 55 it would take
      {1000, 300, 22.0f},   // no room at all: as before
  };
  int smallLetters = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    TempFolder data;
    Handset h(data.path(), {.windowW = c.w, .windowH = c.h});
    h.Frames(2);
    EXPECT_FLOAT_EQ(h.parts().layout->bannerPx(), c.bannerPx);
    engine::SceneObject* banner = AdsManager::Existing()
                                      ->localNetwork()
                                      ->object()
                                      .FindChild("Ad Canvas")
                                      ->FindChild("Ad Banner");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->activeInHierarchy());
    EXPECT_FLOAT_EQ(RectOf(*banner).h, c.bannerPx);
    const auto* line = banner->FindChild("Tip")->GetComponent<engine::Text>();
    if (c.w == 0) smallLetters = line->drawnHeightPx();
    if (c.w == 3840) {
      EXPECT_GE(line->drawnHeightPx(), 3 * smallLetters);
    }
    h.Shot("banner_" + std::to_string(c.w) + "x" + std::to_string(c.h));
    if (c.h == 300) continue;
    // Nothing of the layout under the strip: the screen and the lowest key stay above it.
    EXPECT_GE(ScreenRect(h).y, c.bannerPx);
    EXPECT_GE(RectOf(h.parts().phoneButtons->sharpButton->object()).y, c.bannerPx);
  }
  // No cards, no banner: nothing grows, and the layout stays where it was.
  TempFolder data;
  Handset h(data.path(), {.ads = false, .windowW = 1920, .windowH = 1080});
  h.Frames(2);
  EXPECT_FLOAT_EQ(h.parts().layout->bannerPx(), 22.0f);
}

}  // namespace
}  // namespace kolo::test
