// Where things land on screen: the panels and their words inside the game's screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rect_transform.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "flow/game_controller.hpp"
#include "flow/paged_panel.hpp"
#include "handset_fixture.hpp"
#include "handset_layout.hpp"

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

TEST(ScreenLayout, TheTutorialAndHighScorePanelsAndTheirWordsStayInsideTheScreen) {
  TempFolder data;
  Handset h(data.path(), {});
  h.Frames(2);
  h.Tap(SDL_SCANCODE_UP);  // Tutorial
  h.Tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(h.parts().tutorialPanel->activeSelf());
  PagedPanel& pages = *h.parts().tutorialPages;
  // Every page, until Down wraps round to the first again.
  std::size_t seen = 0;
  do {
    h.Frames(1);  // drawn, so every text has its letters
    const std::string page = std::to_string(pages.page() + 1);
    h.Shot("tutorial_page_" + page);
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
  h.Shot("high_scores");
  ExpectInside(*h.parts().highScorePanel, ScreenRect(h), "high scores");
}

}  // namespace
}  // namespace kolo::test
