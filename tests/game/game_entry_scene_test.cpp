// The game entry and the controller's edges in the whole scene: the start delay, a second
// start within it, the analytics event of each load, a level that is not there, and the
// keypad hit by a real pointer.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/rect_transform.hpp"
#include "engine/scene_object.hpp"
#include "flow/game_controller.hpp"
#include "flow/game_entry.hpp"
#include "flow/menu_screen.hpp"
#include "flow/menu_selections.hpp"
#include "flow/on_press_button.hpp"
#include "flow/phone_buttons.hpp"
#include "handset_fixture.hpp"
#include "level/level_file.hpp"
#include "level/saved_game/saved_game.hpp"
#include "services/analytic_manager.hpp"

namespace kolo::test {
namespace {

// The handset advances a fixed 1/60 s per frame, so 60 frames make one game second however long
// they really take.
constexpr int kOneSecond = 60;

// A level of 3 columns by 2 rows, its tiles listed row by row. The exit at column 2, row 0 is
// therefore the 9 at index 2.
std::shared_ptr<LevelData> TinyLevel() {
  LevelParseResult parsed = ParseLevelDataConfig(
      R"({"value":{"level":1,"mStartCol":0,"mStartRow":0,"mStartBallSize":12,"mExitPosX":2,)"
      R"("mExitPosY":0,"mTotalNumRings":0,"mTileMapWidth":3,"mTileMapHeight":2,)"
      R"("tileMap":[0,0,9,1,1,1],"MoveSpikes":[]}})",
      "tiny.json");
  return std::make_shared<LevelData>(std::move(*parsed.level));
}

class EntryAndController : public testing::Test {
 protected:
  // Belongs to the fixture, so it outlives the Handset made in a test body and can be filled
  // before that Handset opens it.
  TempFolder _data;
};

TEST_F(EntryAndController, ASecondStartWithinTheSecondRestartsTheWait) {
  Handset h(_data.path(), {});
  h.Frames(2);
  GameEntry& entry = *h.parts().entry;
  EXPECT_EQ(entry.contexts(), nullptr);  // nothing runs before the first start
  entry.StartGame(TinyLevel(), nullptr);
  EXPECT_NE(h.Ball(), nullptr);  // set up at once, by the first pass
  h.Frames(kOneSecond / 2);
  entry.StartGame(TinyLevel(), nullptr);
  // 30 frames have followed the first start and 58 now follow the second. At 88 frames the first
  // wait would be over, so a game still not running shows that the count began again; two more
  // frames complete the 60.
  h.Frames(kOneSecond - 2);
  EXPECT_FALSE(entry.Running());
  h.Frames(2);
  EXPECT_TRUE(entry.Running());
}

TEST_F(EntryAndController, EveryLoadIsReportedAsAnEvent) {
  Handset h(_data.path(), {});
  h.Frames(2);
  h.Tap(SDL_SCANCODE_RETURN);
  const auto events = _data.path() / "events.jsonl";
  std::string text;
  // Polls for up to 100 frames with a real 5 ms pause in each, because the line may reach the file
  // later than the frame that reports the event.
  for (int i = 0; i < 100 && text.find("LOAD_LEVEL_1") == std::string::npos; ++i) {
    h.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    text = ReadText(events);
  }
  EXPECT_NE(text.find(R"("name":"LOAD_LEVEL_1")"), std::string::npos) << text;
}

TEST_F(EntryAndController, ALevelThatIsNotThereLeavesTheGameOnTheMenu) {
  Handset h(_data.path(), {});
  h.Frames(2);
  GameController& controller = *h.parts().controller;
  controller.SaveData(KoloSaveData{4, 100, std::nullopt});
  // Done after the Handset is built, since its constructor writes the level files. This needs
  // generated levels: with Fixture::Shipped the Level folder is a symlink, and the removal would
  // reach the shipped file.
  std::filesystem::remove(std::filesystem::path(h.engine().config().assetsRoot) / "Level" /
                          "level_4.json");
  h.parts().menuScreen->Enter();
  controller.LoadSavedGame();
  h.Frames(2);
  EXPECT_EQ(controller.currentScreen(), h.parts().menuScreen);
  EXPECT_EQ(h.parts().entry->contexts(), nullptr);
  // A level number outside 1..11 is clamped: 99 loads level 11.
  controller.LoadLevel(99, nullptr, 0.0f);
  ASSERT_NE(h.parts().entry->SaveData(), nullptr);
  EXPECT_EQ(h.parts().entry->SaveData()->level, 11);
}

TEST_F(EntryAndController, ARecordOfALevelOutsideTheRangeIsOfferedButNotLoaded) {
  {
    // The block closes this store before the Handset opens its own on the same folder.
    PreferenceStore store(_data.path());
    SavedGame(store).SaveData(KoloSaveData{12, 100, std::nullopt});
  }
  Handset h(_data.path(), {});
  h.Frames(2);
  EXPECT_TRUE(h.MenuOffersContinue());
  // Return picks Continue. Level 12 is one past the last, and here it is refused, whereas
  // LoadLevel clamps such a number.
  h.Tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(h.parts().controller->currentScreen(), h.parts().menuScreen);
  EXPECT_EQ(h.parts().entry->contexts(), nullptr);
}

TEST_F(EntryAndController, AMouseClickOnAnOnScreenKeyWorksAsTheKey) {
  Handset h(_data.path(), {});
  h.Frames(2);
  OnPressButton& down = *h.parts().phoneButtons->downButton;
  const engine::RectF r = down.object().GetComponent<engine::RectTransform>()->screenRect();
  int w = 0;
  int hh = 0;
  h.engine().WindowSize(w, hh);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(r.x + r.w / 2);
  // SDL counts y down from the top of the window, the rectangle up from the bottom: in a window
  // 400 high, a centre at 100 becomes 300.
  e.button.y = hh - static_cast<int>(r.y + r.h / 2);
  SDL_PushEvent(&e);
  h.Frames(1);
  EXPECT_TRUE(down.LooksPressed());
  // The reused event keeps its position, so the release lands on the same key. Press and release
  // get a frame each, which lets the pressed look be checked in between.
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  h.Frames(1);
  EXPECT_EQ(h.parts().selections->CurrentSelection(), MenuSelections::Selection::HighScore);
  EXPECT_FALSE(down.LooksPressed());
}

}  // namespace
}  // namespace kolo::test
