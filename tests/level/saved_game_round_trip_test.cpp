// The saved game end to end: a level in progress is captured, written to the store,
// read back and restored into a fresh set-up, and the restored level captures to the
// same record. A field that the capture, the JSON or the restore drops shows here.

#include <gtest/gtest.h>

#include <string>

#include "level/saved_game/game_snapshot.hpp"
#include "level/saved_game/save_data_json.hpp"
#include "level/saved_game/saved_game.hpp"
#include "setup_fixture.hpp"
#include "store/temp_folder.hpp"

namespace kolo::setup_test {
namespace {

class SavedGameRoundTrip : public SpikeFixture {
 protected:
  SavedGameRoundTrip() {
    Set(1, 3, 13);  // small upright ring (its lower half below)
    Set(1, 4, 14);
    Set(3, 3, 15);  // small lying ring (its right half beside)
    Set(4, 3, 16);
    Set(6, 2, 7);   // revival point
    Set(7, 2, 7);   // a second, not reached
    Set(8, 5, 29);  // life pickup
  }

  /// Plays the level forward by hand: what the rules would have changed by now.
  void Progress() {
    GameEntity& ball = *Ball();
    ball.ReplaceBall(BallForm::LargeBall);
    ball.ReplaceLife(2);
    ball.ReplaceScore(1350);
    ball.ReplacePosition(40, 27);
    ball.ReplaceVelocity(-35, 60);
    ball.ReplaceGravityBonusTime(0);
    ball.ReplaceJumpBonusTime(41);
    ball.ReplaceSpeedBonusTime(7);
    ball.ReplaceRingCollected(1);
    ball.ReplaceRevivalData(6, 2, BallForm::SmallBall);
    for (GameEntity* e : All(GameMatcher::Ring())) {
      if (e->position()->x == 3 * 12) e->ReplaceRing(true);
    }
    for (GameEntity* e : All(GameMatcher::RevivalPoint())) {
      if (e->position()->x == 6 * 12) e->ReplaceRevivalPoint(true);
    }
    for (GameEntity* e : All(GameMatcher::LifePickup()))
      e->ReplaceLifePickup(true);
    MoveSpikeData& second = *SpikeRecords()[1];
    second.mMOOffsetX = 9;
    second.mMODirectionX = -1;
  }

  test::TempFolder folder_;
};

TEST_F(SavedGameRoundTrip, ALevelInProgressComesBackAsItWasLeft) {
  Run();
  Progress();
  const std::optional<KoloSaveData> taken = BuildGameSnapshot(game(), level.level, 800);
  ASSERT_TRUE(taken.has_value());
  ASSERT_TRUE(taken->data.has_value());
  EXPECT_EQ(taken->data->ringCollecteds, (std::vector<int>{3 + 3 * kWidth}));
  EXPECT_EQ(taken->data->checkPointCollecteds, (std::vector<int>{6 + 2 * kWidth}));
  EXPECT_EQ(taken->data->lifeCollecteds, (std::vector<int>{8 + 5 * kWidth}));

  {
    PreferenceStore store(folder_.path(), [](std::string_view) {});
    ASSERT_TRUE(SavedGame(store).SaveData(*taken));
  }
  PreferenceStore reopened(folder_.path(), [](std::string_view) {});
  save = SavedGame(reopened).LoadSavedData();
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(*save, *taken);

  // A fresh level from the file, as the game reads it again to continue.
  for (MoveSpikeData& spike : level.MoveSpikes)
    spike.mMOOffsetX = spike.mMODirectionX = 0;
  Run();
  const std::optional<KoloSaveData> again = BuildGameSnapshot(game(), level.level, 800);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *taken);
  EXPECT_EQ(SaveDataToJson(*again), SaveDataToJson(*taken));
  // Restored entities show as taken without their collect sound.
  for (GameEntity* e : All(GameMatcher::Ring()))
    EXPECT_EQ(e->isMute(), e->ring()->collected);
}

}  // namespace
}  // namespace kolo::setup_test
