// kolo --replay at the record's end: the caption says so and the keys are the player's.

#include <gtest/gtest.h>

#include <string>

#include "engine/text.hpp"
#include "flow/game_controller.hpp"
#include "flow/game_entry.hpp"
#include "handset_fixture.hpp"
#include "presentation/game_overlay.hpp"
#include "replay_player.hpp"
#include "world/game_entity.hpp"

namespace kolo::test {
namespace {

constexpr int kOneSecond = 60;

std::string Caption(Handset& h) {
  return h.parts().overlay->shown() ? h.parts().overlay->text()->text() : "";
}

/// A record of level 1 from its start: `steps` step lines (kolo-sim's script).
std::unique_ptr<app::ReplayPlayer> Record(const TempFolder& folder, const std::string& steps) {
  const std::string text = "# kolo record 1\n# level " + std::string(KOLO_ASSETS_DIR) +
                           "/Level/level_1.json\n# save none\n" + steps;
  std::string error;
  WriteText(folder.path() / "run.txt", text);
  auto player = app::ReplayPlayer::Load(folder.path() / "run.txt", error);
  EXPECT_NE(player, nullptr) << error;
  return player;
}

/// Whether holding Right for a third of a second moves the ball.
bool RightMovesTheBall(Handset& h) {
  const int x = h.Ball()->position()->x;
  h.KeyDown(SDL_SCANCODE_RIGHT);
  h.Frames(20);
  h.KeyUp(SDL_SCANCODE_RIGHT);
  return h.Ball()->position()->x > x;
}

TEST(ReplayEnd, AtTheRecordsEndTheCaptionSaysSoAndTheKeysSteerTheBallAgain) {
  TempFolder data;
  TempFolder records;
  auto player = Record(records, ". 45\n");  // a second and a half of standing still
  ASSERT_NE(player, nullptr);
  Handset h(data.path(), {.ads = false, .levels = Fixture::Shipped});
  h.Frames(1);
  player->Begin(h.parts());
  h.Frames(kOneSecond + 2);  // the level runs a second after its start
  ASSERT_TRUE(h.parts().entry->Running());
  EXPECT_FALSE(RightMovesTheBall(h)) << "the record holds the ball still";
  for (int i = 0; i < 3 * kOneSecond && !player->over(); ++i)
    h.Frames(1);
  ASSERT_TRUE(player->over());
  EXPECT_EQ(player->stepsPlayed(), 45u);
  EXPECT_EQ(Caption(h), app::ReplayPlayer::kOverText);
  h.Shot("replay_over");
  EXPECT_TRUE(RightMovesTheBall(h)) << "past the record the keys were dead";
  h.Frames(static_cast<int>(app::ReplayPlayer::kOverSeconds * kOneSecond));
  EXPECT_EQ(Caption(h), "");
  // A level the menu starts later plays with the keys too.
  h.Tap(SDL_SCANCODE_ESCAPE);
  h.Tap(SDL_SCANCODE_RETURN);  // Continue
  h.Frames(kOneSecond + 2);
  ASSERT_TRUE(h.parts().entry->Running());
  EXPECT_TRUE(RightMovesTheBall(h)) << "Continue started a level that ignored the keys";
}

TEST(ReplayEnd, LeavingTheReplayBeforeItsEndHandsTheKeysBackForTheNextLevel) {
  TempFolder data;
  TempFolder records;
  auto player = Record(records, ". 300\n");  // ten seconds of standing still
  ASSERT_NE(player, nullptr);
  Handset h(data.path(), {.ads = false, .levels = Fixture::Shipped});
  h.Frames(1);
  player->Begin(h.parts());
  h.Frames(kOneSecond + 2);
  ASSERT_TRUE(h.parts().entry->Running());
  EXPECT_FALSE(player->over());
  // Back in the middle of the record, then Continue: the level now is the player's, not
  // the record's, and its ball must answer the keys at once.
  h.Tap(SDL_SCANCODE_ESCAPE);
  h.Tap(SDL_SCANCODE_RETURN);  // Continue
  h.Frames(kOneSecond + 2);
  ASSERT_TRUE(h.parts().entry->Running());
  EXPECT_TRUE(player->over());
  EXPECT_TRUE(RightMovesTheBall(h)) << "a level started after leaving the replay ignored the keys";
  EXPECT_LT(player->stepsPlayed(), 300u);
}

TEST(ReplayEnd, AnEmptyRecordHandsTheGameBackAtOnce) {
  TempFolder data;
  TempFolder records;
  auto player = Record(records, "");
  ASSERT_NE(player, nullptr);
  Handset h(data.path(), {.ads = false, .levels = Fixture::Shipped});
  h.Frames(1);
  player->Begin(h.parts());
  EXPECT_TRUE(player->over());
  h.Frames(kOneSecond + 2);
  EXPECT_TRUE(RightMovesTheBall(h));
}

}  // namespace
}  // namespace kolo::test
