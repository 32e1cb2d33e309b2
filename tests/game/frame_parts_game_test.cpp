// The game's frames, each drawn only where it differs from the one before (the keypad's
// keys, the display, the view), are the frames drawn whole: in both layouts and several
// window sizes, through the menus, the volume band, a paused level, the revive question,
// the cards, the caption between levels, and a level played with keys at random.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "../engine/engine_test_support.hpp"
#include "flow/game_controller.hpp"
#include "flow/game_entry.hpp"
#include "handset_fixture.hpp"
#include "handset_layout.hpp"
#include "services/ads_manager.hpp"
#include "services/local_ad_network.hpp"
#include "store/temp_folder.hpp"

namespace kolo::test {
namespace {

constexpr int kOneSecond = 60;

// The frame as the last one left it, set against the same frame drawn whole.
void ExpectSameAsWhole(Handset& handset, const std::string& what) {
  std::string error;
  const engine::OwnedSurface parts = handset.engine().ReadFrame(error);
  ASSERT_NE(parts, nullptr) << error;
  handset.engine().DrawWholeNextFrame();
  const engine::OwnedSurface whole = handset.engine().ReadFrame(error);
  ASSERT_NE(whole, nullptr) << error;
  ASSERT_EQ(engine::test::DifferingPixels(*parts, *whole), 0) << what;
}

void PushWindowEvent(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

struct Window {
  const char* name;
  int w;
  int h;
  app::LayoutChoice layout;
};

// The handset at its own size and in a larger window; the wide layout at three sizes.
const Window kWindows[] = {
    {"handset 304x770", 0, 0, app::LayoutChoice::Handset},
    {"handset 500x900", 500, 900, app::LayoutChoice::Handset},
    {"wide 1000x640", 1000, 640, app::LayoutChoice::Wide},
    {"wide 1280x720", 1280, 720, app::LayoutChoice::Wide},
    {"wide 1920x1080", 1920, 1080, app::LayoutChoice::Wide},
};

// Runs frames one at a time until `done` or `count` frames: the first few after each
// call compared (where what changed is drawn), then every fifth and the last. A part
// drawn wrong stays wrong until something draws over it, so a sparse look still sees it.
class Checked {
 public:
  Checked(Handset& handset, std::string window) : _h(handset), _window(std::move(window)) {}

  void Frames(int count, const std::function<bool()>& done = nullptr) {
    for (int i = 0; i < count && !(done && done()); ++i) {
      _h.Frames(1);
      ++_frame;
      if (i >= 3 && i % 5 != 0 && i != count - 1) continue;
      ExpectSameAsWhole(_h, _window + ", frame " + std::to_string(_frame));
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  void Key(SDL_Scancode key, bool down) {
    PushKey(key, down);
    Frames(1);
  }
  void Tap(SDL_Scancode key) {
    Key(key, true);
    Key(key, false);
  }
  void Window(SDL_WindowEventID what) {
    PushWindowEvent(what);
    Frames(1);
  }

 private:
  Handset& _h;
  std::string _window;
  int _frame = 0;
};

Handset::Options OptionsFor(const Window& window, Fixture levels) {
  Handset::Options options;
  options.levels = levels;
  options.windowW = window.w;
  options.windowH = window.h;
  options.layout = window.layout;
  return options;
}

TEST(GameFrameParts, MenusVolumeBandPauseAndTheCardBetweenLevels) {
  for (const Window& window : kWindows) {
    SCOPED_TRACE(window.name);
    TempFolder data;
    Handset handset(data.path(), OptionsFor(window, Fixture::Exit));
    Checked c(handset, window.name);
    c.Frames(3);
    // The menu: moving through it, the volume band up and down, the sound key.
    c.Tap(SDL_SCANCODE_DOWN);
    c.Tap(SDL_SCANCODE_UP);
    c.Tap(SDL_SCANCODE_EQUALS);
    c.Frames(10);
    c.Tap(SDL_SCANCODE_MINUS);
    c.Tap(SDL_SCANCODE_MINUS);
    c.Frames(kOneSecond);
    c.Tap(SDL_SCANCODE_M);
    c.Tap(SDL_SCANCODE_M);
    // New game, its caption, then keys held down (their look) while the level runs.
    c.Tap(SDL_SCANCODE_RETURN);
    c.Frames(kOneSecond + 2);
    ASSERT_TRUE(handset.parts().entry->Running());
    c.Key(SDL_SCANCODE_2, true);
    c.Frames(5);
    c.Key(SDL_SCANCODE_2, false);
    c.Key(SDL_SCANCODE_4, true);
    c.Key(SDL_SCANCODE_4, false);
    // Paused by the window's focus, and back.
    c.Window(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(handset.engine().paused());
    c.Frames(20);
    c.Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Out through the exit: the caption, the card between levels, level 2.
    LocalAdNetwork* ads = AdsManager::Existing()->localNetwork();
    const auto card = [ads] { return ads->shownCard() != LocalAdNetwork::Card::None; };
    c.Key(SDL_SCANCODE_RIGHT, true);
    c.Frames(5 * kOneSecond, card);
    ASSERT_EQ(ads->shownCard(), LocalAdNetwork::Card::Interstitial);
    c.Frames(4 * kOneSecond, [&] { return handset.parts().entry->SaveData()->level == 2; });
    c.Key(SDL_SCANCODE_RIGHT, false);
    c.Frames(kOneSecond);
    ASSERT_NE(handset.parts().entry->SaveData(), nullptr);
    EXPECT_EQ(handset.parts().entry->SaveData()->level, 2);
  }
}

TEST(GameFrameParts, TheReviveQuestionTheRewardedCardAndGameOver) {
  for (const Window& window : kWindows) {
    SCOPED_TRACE(window.name);
    TempFolder data;
    Handset handset(data.path(), OptionsFor(window, Fixture::Spike));
    app::Handset& parts = handset.parts();
    Checked c(handset, window.name);
    c.Frames(3);
    c.Tap(SDL_SCANCODE_RETURN);
    c.Frames(10 * kOneSecond, [&] { return parts.controller->ReviveQuestionShown(); });
    ASSERT_TRUE(parts.controller->ReviveQuestionShown());
    c.Tap(SDL_SCANCODE_RETURN);  // watch the card
    EXPECT_EQ(AdsManager::Existing()->localNetwork()->shownCard(), LocalAdNetwork::Card::Rewarded);
    c.Frames(6 * kOneSecond);
    ASSERT_FALSE(parts.controller->IsGameOver());
    // Lost again: this time no to the question, and the card after game over.
    c.Frames(10 * kOneSecond, [&] { return parts.controller->ReviveQuestionShown(); });
    ASSERT_TRUE(parts.controller->ReviveQuestionShown());
    c.Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(parts.controller->IsGameOver());
    c.Frames(3 * kOneSecond);
  }
}

// Keys at random (never one that leaves the game), frame after frame; every `every`
// frames the frame as drawn is set against the same frame drawn whole.
void PlayAndCompare(Handset::Options options, int frames, int every, unsigned seed) {
  TempFolder data;
  options.levels = Fixture::Shipped;
  Handset handset(data.path(), options);
  const SDL_Scancode keys[] = {
      SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT,  SDL_SCANCODE_LEFT,   SDL_SCANCODE_UP,
      SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,   SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE,
      SDL_SCANCODE_1,     SDL_SCANCODE_5,      SDL_SCANCODE_0,      SDL_SCANCODE_L,
      SDL_SCANCODE_M,     SDL_SCANCODE_EQUALS, SDL_SCANCODE_MINUS,  SDL_SCANCODE_PERIOD};
  bool held[std::size(keys)] = {};
  std::mt19937 random(seed);
  // Into the first level first.
  handset.Frames(3);
  handset.Tap(SDL_SCANCODE_RETURN);
  for (int frame = 0; frame < frames; ++frame) {
    if (std::uniform_int_distribution<int>(0, 5)(random) == 0) {
      const auto k = static_cast<std::size_t>(
          std::uniform_int_distribution<int>(0, static_cast<int>(std::size(keys)) - 1)(random));
      // The layout key rarely: each change lays everything out again.
      if (keys[k] != SDL_SCANCODE_L || std::uniform_int_distribution<int>(0, 8)(random) == 0) {
        held[k] = !held[k];
        PushKey(keys[k], held[k]);
      }
    }
    handset.Frames(1);
    if (frame % every != 0) continue;
    ExpectSameAsWhole(handset, "frame " + std::to_string(frame));
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(GameFrameParts, TheHandsetsFramesDrawnInPartsAreTheFramesDrawnWhole) {
  PlayAndCompare({}, 900, 1, 11);
}

TEST(GameFrameParts, TheWideLayoutsFramesDrawnInPartsAreTheFramesDrawnWhole) {
  Handset::Options options;
  options.windowW = 1280;
  options.windowH = 720;
  options.layout = app::LayoutChoice::Wide;
  PlayAndCompare(options, 900, 2, 12);
}

}  // namespace
}  // namespace kolo::test
