// The keypad and the menu through the handset: keys that click, press and dim, the
// screens' key ownership, the menu's wrap and Continue rules, panels, the mute switch
// across a restart, the volume keys, and the high-score panel falling back to its backup.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio.hpp"
#include "engine/button.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "flow/game_controller.hpp"
#include "flow/game_entry.hpp"
#include "flow/high_score_manager.hpp"
#include "flow/menu_screen.hpp"
#include "flow/menu_selections.hpp"
#include "flow/on_press_button.hpp"
#include "flow/paged_panel.hpp"
#include "flow/phone_buttons.hpp"
#include "flow/sound_setting_button.hpp"
#include "handset_fixture.hpp"
#include "handset_layout.hpp"
#include "level/saved_game/saved_game.hpp"
#include "presentation/sound_controller.hpp"
#include "volume_indicator.hpp"
#include "world/game_entity.hpp"

namespace kolo::test {
namespace {

using Selection = MenuSelections::Selection;

/// The screen (the game camera's viewport) in window pixels, y up, as last laid out.
engine::RectF ScreenRect(Handset& h) {
  int w = 0;
  int height = 0;
  h.engine().WindowSize(w, height);
  const engine::RectF v = h.parts().layout->screenViewport();
  return {v.x * w, v.y * height, v.w * w, v.h * height};
}

bool Inside(const engine::RectF& inner, const engine::RectF& outer) {
  constexpr float kSlack = 0.5f;  // rounding of the fractions
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack &&
         inner.y + inner.h <= outer.y + outer.h + kSlack;
}

class KeypadAndMenu : public testing::Test {
 protected:
  std::unique_ptr<Handset> Open() {
    auto handset = std::make_unique<Handset>(_data.path(), Handset::Options{});
    handset->Frames(2);
    return handset;
  }
  void StoreRecord() {
    PreferenceStore store(_data.path());
    SavedGame(store).SaveData(KoloSaveData{3, 100, std::nullopt});
  }
  TempFolder _data;
};

TEST_F(KeypadAndMenu, AKeyClicksOnceAndPressesEveryFrameWhileHeld) {
  auto h = Open();
  OnPressButton& key = *h->parts().phoneButtons->number5Button;
  key.Interatable(true);
  int clicks = 0;
  int presses = 0;
  key.onClick.Add([&] { ++clicks; });
  key.onPress.Add([&] { ++presses; });
  // A tap shorter than a frame: one click, and one press at the next update.
  key.button()->onPointerEnter.Raise();
  key.button()->Click();
  key.button()->onPointerExit.Raise();
  h->Frames(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(presses, 1);
  // Held by the pointer: a press every frame, none after it leaves.
  key.button()->onPointerEnter.Raise();
  h->Frames(5);
  EXPECT_EQ(presses, 6);
  EXPECT_TRUE(key.LooksPressed());
  key.button()->onPointerExit.Raise();
  h->Frames(3);
  EXPECT_EQ(presses, 6);
}

TEST_F(KeypadAndMenu, DisablingAHeldKeyStopsItUntilThePointerComesBack) {
  auto h = Open();
  OnPressButton& key = *h->parts().phoneButtons->number7Button;
  key.Interatable(true);
  int presses = 0;
  key.onPress.Add([&] { ++presses; });
  key.button()->onPointerEnter.Raise();
  h->Frames(2);
  ASSERT_EQ(presses, 2);
  key.Interatable(false);
  EXPECT_EQ(key.caption()->color(), OnPressButton::kDisabledCaption);
  h->Frames(3);
  key.Interatable(true);
  h->Frames(3);
  EXPECT_EQ(presses, 2);  // the hold was cancelled
  EXPECT_EQ(key.caption()->color(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
  key.button()->onPointerEnter.Raise();
  h->Frames(1);
  EXPECT_EQ(presses, 3);
}

TEST_F(KeypadAndMenu, EachScreenEnablesItsOwnKeys) {
  auto h = Open();
  PhoneButtons& k = *h->parts().phoneButtons;
  auto enabled = [&k] {
    std::vector<bool> on;
    for (OnPressButton* key : k.All())
      on.push_back(key->Interatable());
    return on;
  };
  // select, back, setting, exit, up, down, left, right, center, 1..9, dot, 0, sharp
  const std::vector<bool> menu{true,  true,  true,  true,  true,  true,  false,
                               false, true,  false, false, false, false, false,
                               false, false, false, false, false, false, false};
  const std::vector<bool> game{false, true,  true,  false, true,  true,  true,
                               true,  false, false, true,  false, true,  false,
                               true,  false, false, false, false, false, false};
  EXPECT_EQ(enabled(), menu);
  h->Tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(enabled(), game);
  // A disabled key clicked with the mouse does nothing: the exit key quits only from
  // the menu.
  k.exitButton->button()->Click();
  h->Frames(1);
  EXPECT_FALSE(h->engine().quitRequested());
  h->Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(enabled(), menu);
  h->Tap(SDL_SCANCODE_Q);
  EXPECT_TRUE(h->engine().quitRequested());
}

TEST_F(KeypadAndMenu, TheNumberKeysSteerTheBallLikeTheArrows) {
  auto h = Open();
  h->Tap(SDL_SCANCODE_RETURN);
  h->Frames(62);
  const int x = h->Ball()->position()->x;
  h->KeyDown(SDL_SCANCODE_6);
  h->Frames(10);
  h->KeyUp(SDL_SCANCODE_6);
  EXPECT_GT(h->Ball()->position()->x, x);
}

TEST_F(KeypadAndMenu, TheMenuWrapsAndSkipsContinueWithoutASavedGame) {
  auto h = Open();
  MenuSelections& menu = *h->parts().selections;
  ASSERT_EQ(menu.CurrentSelection(), Selection::NewGame);
  EXPECT_FALSE(menu.currentSelection() == nullptr);
  const std::vector<std::pair<SDL_Scancode, Selection>> moves{
      {SDL_SCANCODE_UP, Selection::Tutorial},    {SDL_SCANCODE_DOWN, Selection::NewGame},
      {SDL_SCANCODE_DOWN, Selection::HighScore}, {SDL_SCANCODE_DOWN, Selection::Tutorial},
      {SDL_SCANCODE_DOWN, Selection::NewGame},
  };
  for (const auto& [key, expected] : moves) {
    h->Tap(key);
    EXPECT_EQ(menu.CurrentSelection(), expected);
  }
  EXPECT_FALSE(h->menuEntryShown(Selection::Continue));
}

TEST_F(KeypadAndMenu, AHeldKeyLetGoAndPressedAgainWithinAFrameMovesTheMenuAgain) {
  auto h = Open();
  MenuSelections& menu = *h->parts().selections;
  h->KeyDown(SDL_SCANCODE_DOWN);
  h->Frames(2);
  ASSERT_EQ(menu.CurrentSelection(), Selection::HighScore);
  PushKey(SDL_SCANCODE_DOWN, false);
  PushKey(SDL_SCANCODE_DOWN, true);
  h->Frames(1);
  EXPECT_EQ(menu.CurrentSelection(), Selection::Tutorial);
  EXPECT_TRUE(h->parts().phoneButtons->downButton->LooksPressed()) << "still held";
  h->KeyUp(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu.CurrentSelection(), Selection::Tutorial);
}

TEST_F(KeypadAndMenu, WithASavedGameTheMenuOpensOnContinueAndWrapsThroughIt) {
  StoreRecord();
  auto h = Open();
  MenuSelections& menu = *h->parts().selections;
  EXPECT_EQ(menu.CurrentSelection(), Selection::Continue);
  EXPECT_TRUE(h->menuEntryShown(Selection::Continue));
  h->Tap(SDL_SCANCODE_UP);
  EXPECT_EQ(menu.CurrentSelection(), Selection::Tutorial);
  h->Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu.CurrentSelection(), Selection::Continue);
  h->Tap(SDL_SCANCODE_RETURN);
  ASSERT_NE(h->parts().entry->SaveData(), nullptr);
  EXPECT_EQ(h->parts().entry->SaveData()->level, 3);
}

// Without Continue the menu once left an empty row between the logo and New game: the
// shown entries stack without overlapping, below the logo, with as much room above the
// first as below the last (within a pixel of the handset).
TEST_F(KeypadAndMenu, TheShownEntriesStackCentredBelowTheLogo) {
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "with Continue" : "without Continue");
    if (saved) StoreRecord();
    auto h = Open();
    const auto rectOf = [](const engine::SceneObject& object) {
      return object.GetComponent<engine::RectTransform>()->screenRect();
    };
    const float scale = static_cast<float>(h->parts().layout->scale());
    const engine::RectF view = rectOf(*h->parts().menuView);
    const engine::RectF logo = rectOf(*h->parts().menuView->FindChild("Logo"));
    std::vector<engine::RectF> shown;
    for (Selection which :
         {Selection::Continue, Selection::NewGame, Selection::HighScore, Selection::Tutorial}) {
      if (h->menuEntryShown(which)) shown.push_back(rectOf(*h->menuEntry(which)));
    }
    ASSERT_EQ(shown.size(), saved ? 4u : 3u);
    // Window pixels, y upward: each entry lies wholly below the one before.
    EXPECT_LE(shown.front().y + shown.front().h, logo.y);
    for (std::size_t i = 1; i < shown.size(); ++i)
      EXPECT_LE(shown[i].y + shown[i].h, shown[i - 1].y);
    const float above = logo.y - (shown.front().y + shown.front().h);
    const float below = shown.back().y - view.y;
    EXPECT_LE(std::abs(above - below), 2.0f * scale) << above << " above, " << below << " below";
  }
}

// A level with many rings once ran its row of ring icons under the bonus bar. Every
// icon the display can show stays clear of the score and the bar, in the display's own
// pixels (the icons are laid out whether shown or not).
TEST_F(KeypadAndMenu, TheDisplaysIconsStayClearOfTheScoreAndTheBonusBar) {
  auto h = Open();
  engine::SceneObject* display = h->parts().gameView->FindChild("Display");
  ASSERT_NE(display, nullptr);
  // An element's place from its parent's top-left corner, y down, as the scene set it.
  const auto placed = [](const engine::SceneObject& object, engine::Vec2 offset) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    return engine::RectF{offset.x + rect->anchoredPosition().x,
                         offset.y - rect->anchoredPosition().y, rect->sizeDelta().x,
                         rect->sizeDelta().y};
  };
  const auto overlap = [](const engine::RectF& a, const engine::RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  const engine::RectF score = placed(*display->FindChild("Score"), {});
  const engine::RectF bonus = placed(*display->FindChild("Bonus"), {});
  int icons = 0;
  for (const char* row : {"Lives", "Rings"}) {
    const engine::SceneObject& holder = *display->FindChild(row);
    const engine::RectF at = placed(holder, {});
    for (const engine::SceneObject* icon : holder.children()) {
      const engine::RectF place = placed(*icon, {at.x, at.y});
      EXPECT_FALSE(overlap(place, score)) << row << " icon at " << place.x;
      EXPECT_FALSE(overlap(place, bonus)) << row << " icon at " << place.x;
      ++icons;
    }
  }
  EXPECT_GE(icons, 5 + 13) << "five lives and the most rings a shipped level holds";
}

TEST_F(KeypadAndMenu, ATapOnAnEntryChoosesItAFrameLater) {
  auto h = Open();
  engine::SceneObject* tutorial = h->menuEntry(Selection::Tutorial);
  tutorial->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(h->parts().selections->CurrentSelection(), Selection::Tutorial);
  EXPECT_FALSE(h->parts().tutorialPanel->activeSelf());
  h->Frames(2);
  EXPECT_TRUE(h->parts().tutorialPanel->activeSelf());
}

TEST_F(KeypadAndMenu, BackOrSelectClosesAPanelAndUpDownTurnTheTutorial) {
  auto h = Open();
  h->Tap(SDL_SCANCODE_UP);  // Tutorial
  h->Tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(h->parts().tutorialPanel->activeSelf());
  PagedPanel& pages = *h->parts().tutorialPages;
  EXPECT_EQ(pages.page(), 0u);
  h->Shot("tutorial_1");
  h->Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(pages.page(), 1u);
  h->Shot("tutorial_2");
  h->Tap(SDL_SCANCODE_DOWN);
  h->Shot("tutorial_3");
  h->Tap(SDL_SCANCODE_UP);
  EXPECT_EQ(h->parts().selections->CurrentSelection(), Selection::Tutorial);
  h->Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(h->parts().tutorialPanel->activeSelf());
  h->Tap(SDL_SCANCODE_UP);  // High score
  h->Tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(h->parts().highScorePanel->activeSelf());
  h->Tap(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(h->parts().highScorePanel->activeSelf());
  EXPECT_EQ(h->parts().controller->currentScreen(), h->parts().menuScreen);
}

TEST_F(KeypadAndMenu, TheMuteSwitchSurvivesARestartAndTwoPressesUndoIt) {
  {
    auto h = Open();
    EXPECT_FALSE(h->parts().soundSetting->isMute());
    h->Tap(SDL_SCANCODE_M);
    EXPECT_TRUE(h->parts().soundSetting->isMute());
    EXPECT_EQ(h->engine().audio().listenerVolume(), 0.0f);
  }
  {
    auto h = Open();
    EXPECT_TRUE(h->parts().soundSetting->isMute());
    EXPECT_EQ(h->engine().audio().listenerVolume(), 0.0f);
    EXPECT_EQ(h->store().GetInt(SoundSettingButton::MUTE_KEY), 1);
    h->Tap(SDL_SCANCODE_M);
    EXPECT_FALSE(h->parts().soundSetting->isMute());
    EXPECT_FALSE(h->store().HasKey(SoundSettingButton::MUTE_KEY));
    EXPECT_EQ(h->engine().audio().listenerVolume(), 1.0f);
  }
}

TEST_F(KeypadAndMenu, VolumeKeysStepTheStoredVolumeInTenthsAndKeepAMutedGameSilent) {
  auto h = Open();
  h->Tap(SDL_SCANCODE_MINUS);
  h->Tap(SDL_SCANCODE_MINUS);
  EXPECT_FLOAT_EQ(SoundController::Instance()->Volume(), 0.8f);
  EXPECT_FLOAT_EQ(h->store().GetFloat(SoundController::VOLUME_KEY), 0.8f);
  EXPECT_FLOAT_EQ(h->engine().audio().listenerVolume(), 0.8f);
  for (int i = 0; i < 4; ++i)
    h->Tap(SDL_SCANCODE_EQUALS);
  EXPECT_FLOAT_EQ(SoundController::Instance()->Volume(), 1.0f);  // capped
  h->Tap(SDL_SCANCODE_M);
  h->Tap(SDL_SCANCODE_MINUS);
  EXPECT_FLOAT_EQ(SoundController::Instance()->Volume(), 0.9f);
  EXPECT_EQ(h->engine().audio().listenerVolume(), 0.0f);
  h->Tap(SDL_SCANCODE_M);  // unmuted at the volume chosen meanwhile
  EXPECT_FLOAT_EQ(h->engine().audio().listenerVolume(), 0.9f);
}

TEST_F(KeypadAndMenu, ChangingTheVolumeOrMutingShowsTheLevelForAMoment) {
  auto h = Open();
  const app::VolumeIndicator& shown = *h->parts().volumeIndicator;
  EXPECT_FALSE(shown.shown()) << "nothing changed at the start";
  h->Tap(SDL_SCANCODE_MINUS);
  ASSERT_TRUE(shown.shown());
  EXPECT_EQ(shown.label()->text(), app::VolumeIndicator::kVolumeText);
  EXPECT_EQ(shown.litSteps(), 9);
  h->Shot("volume_9");
  h->Tap(SDL_SCANCODE_M);
  ASSERT_TRUE(shown.shown());
  EXPECT_EQ(shown.label()->text(), app::VolumeIndicator::kMutedText);
  EXPECT_EQ(shown.litSteps(), 0);
  h->Frames(static_cast<int>(app::VolumeIndicator::kShowSeconds * 60) - 4);
  EXPECT_TRUE(shown.shown());
  h->Frames(4);
  EXPECT_FALSE(shown.shown()) << "gone a moment after the last change";
  h->Tap(SDL_SCANCODE_M);  // back on, at the level it had
  EXPECT_EQ(shown.label()->text(), app::VolumeIndicator::kVolumeText);
  EXPECT_EQ(shown.litSteps(), 9);
  // On the screen, wherever the layout puts it.
  h->Frames(1);
  const engine::RectF band = h->parts()
                                 .volumeIndicator->label()
                                 ->object()
                                 .parent()
                                 ->GetComponent<engine::RectTransform>()
                                 ->screenRect();
  const engine::RectF screen = ScreenRect(*h);
  EXPECT_TRUE(Inside(band, screen)) << band.x << "," << band.y << " " << band.w << "x" << band.h;
}

TEST_F(KeypadAndMenu, TheVolumeBarsStepsRiseOneByOneOnOneBaseInsideTheBand) {
  auto h = Open();
  h->Tap(SDL_SCANCODE_MINUS);
  h->Frames(1);
  const engine::SceneObject& band = *h->parts().volumeIndicator->label()->object().parent();
  const engine::RectF within = band.GetComponent<engine::RectTransform>()->screenRect();
  std::vector<engine::RectF> steps;
  for (const engine::SceneObject* child : band.children())
    if (child->name() == "Step")
      steps.push_back(child->GetComponent<engine::RectTransform>()->screenRect());
  ASSERT_EQ(steps.size(), static_cast<std::size_t>(app::VolumeIndicator::kSteps));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    EXPECT_TRUE(Inside(steps[i], within));
    if (i == 0) continue;
    // A level meter: each step taller than the one before, none two alike, on one base.
    EXPECT_GT(steps[i].h, steps[i - 1].h);
    EXPECT_FLOAT_EQ(steps[i].y, steps[0].y);
    EXPECT_GT(steps[i].x, steps[i - 1].x + steps[i - 1].w);
  }
}

TEST_F(KeypadAndMenu, QuittingByTheExitKeyLogsNoSoundControllerGoneBefore) {
  // The rest of the frame that quits still runs; whatever watches the sound then must not
  // ask for the sound controller, which is already going (one warning line a quit).
  auto h = Open();
  testing::internal::CaptureStderr();
  h->Tap(SDL_SCANCODE_Q);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(h->engine().quitRequested());
  EXPECT_EQ(log.find("[Singleton]"), std::string::npos) << log;
}

TEST_F(KeypadAndMenu, TheHighScorePanelFallsBackToTheBackupTable) {
  {
    PreferenceStore store(_data.path());
    store.SetString(HighScoreManager::HIGH_SCORE_KEY, "{not json");
    store.SetString(HighScoreManager::HIGH_SCORE_KEY_BACKUP,
                    R"({"datas":[{"score":4200,"level":6,"time":0}]})");
    store.Flush();
  }
  auto h = Open();
  h->Tap(SDL_SCANCODE_DOWN);  // High score
  h->Tap(SDL_SCANCODE_RETURN);
  h->Frames(1);
  h->Shot("high_scores");
  const std::string text = h->highScoreText();
  EXPECT_EQ(text.rfind("0. Score 4200 Level 6\n1. \n", 0), 0u) << text;
  EXPECT_EQ(h->store().GetString(HighScoreManager::HIGH_SCORE_KEY),
            R"({"datas":[{"score":4200,"level":6,"time":0}]})");
}

}  // namespace
}  // namespace kolo::test
