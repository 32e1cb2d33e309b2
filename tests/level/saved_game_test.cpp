/*
 * Checks how a saved game is kept in the preference store: as JSON text under one key, written to
 * disk with each save or clear. Each test works in a temporary folder and opens one or more stores
 * on it; a second store sees only what the first has flushed, which is how the tests tell disk
 * from memory. Log lines of the stores opened here are collected, so a test can also require
 * silence. A value that cannot be read counts as no saved game but is left in place.
 */
#include "level/saved_game/saved_game.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/saved_game/save_data_json.hpp"
#include "store/temp_folder.hpp"

namespace kolo {
namespace {

class SavedGameTest : public testing::Test {
 protected:
  // Each call opens the same folder anew. The log callback captures the fixture, so a store must
  // not outlive the test.
  PreferenceStore OpenStore() {
    return PreferenceStore(folder_.path(),
                           [this](std::string_view line) { log_.emplace_back(line); });
  }

  static KoloSaveData RecordInLevel() {
    GameSaveData data;
    data.ballForm = BallForm::LargeBall;
    data.life = 4;
    data.score = 620;
    data.ballPositionX = 250;
    data.ballPositionY = 72;
    data.ringCollecteds = std::vector<int>{31, 95};
    // Present but empty, because an absent list would read back as an empty one and the records
    // would no longer compare equal.
    data.lifeCollecteds = std::vector<int>{};
    data.checkPointCollecteds = std::vector<int>{64};
    data.moveSpikeDatas = std::vector<MoveSpikeData>{{1, 3, 2, 6, 4, 2, 0, 10, 0}};
    data.valid = true;
    // The outer score of 400 differs from the snapshot's 620, so a mix-up between them would fail
    // the comparison.
    return KoloSaveData{5, 400, data};
  }

  test::TempFolder folder_;
  std::vector<std::string> log_;
};

TEST_F(SavedGameTest, SavedRecordIsFlushedAndReadsBackInANewStore) {
  {
    // The inner block destroys this store before the next one opens, so the record has to come
    // from the folder.
    PreferenceStore store = OpenStore();
    EXPECT_TRUE(SavedGame(store).SaveData(RecordInLevel()));
  }
  PreferenceStore store = OpenStore();
  SavedGame saved(store);
  EXPECT_TRUE(saved.HasSavedGame());
  const auto read = saved.LoadSavedData();
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, RecordInLevel());
  EXPECT_EQ(store.GetString("SAVE_KEY"), SaveDataToJson(RecordInLevel()));
  EXPECT_TRUE(log_.empty());
}

TEST_F(SavedGameTest, RecordWithoutSnapshotReadsBackAsAFreshStart) {
  PreferenceStore store = OpenStore();
  SavedGame saved(store);
  ASSERT_TRUE(saved.SaveData(KoloSaveData{6, 3100, std::nullopt}));
  // A new object on the same store shows that the record comes from the store and not from the
  // object that saved it.
  const auto read = SavedGame(store).LoadSavedData();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->level, 6);
  EXPECT_EQ(read->score, 3100);
  // Holds for an absent snapshot as well as for one marked not valid; the JSON form gives the
  // latter.
  EXPECT_FALSE(read->data && read->data->valid);
}

TEST_F(SavedGameTest, LaterSaveReplacesTheEarlierOne) {
  PreferenceStore store = OpenStore();
  SavedGame saved(store);
  ASSERT_TRUE(saved.SaveData(RecordInLevel()));
  ASSERT_TRUE(saved.SaveData(KoloSaveData{7, 10, std::nullopt}));
  // The first store is still open here, so the new one can see the record only if saving flushed
  // it at once.
  EXPECT_EQ(OpenStore().GetString("SAVE_KEY"), SaveDataToJson(KoloSaveData{7, 10, std::nullopt}));
}

TEST_F(SavedGameTest, NoKeyMeansNoSavedGame) {
  PreferenceStore store = OpenStore();
  SavedGame saved(store);
  EXPECT_FALSE(saved.LoadSavedData());
  EXPECT_FALSE(saved.HasSavedGame());
}

struct StoredValueCase {
  const char* name;
  // A function and not a text, because some cases store a number under the key.
  std::function<void(PreferenceStore&)> store;
};

// The base fixture has no parameter of its own, so the parameter interface is added beside it.
class SavedGameUnreadable : public SavedGameTest,
                            public testing::WithParamInterface<StoredValueCase> {};

TEST_P(SavedGameUnreadable, IsNoSavedGameAndStaysInTheStore) {
  PreferenceStore store = OpenStore();
  GetParam().store(store);
  ASSERT_TRUE(store.Flush());
  SavedGame saved(store);
  EXPECT_FALSE(saved.LoadSavedData());
  EXPECT_FALSE(saved.HasSavedGame());
  // Neither loading nor asking may delete the value, in memory or on disk.
  EXPECT_TRUE(store.HasKey("SAVE_KEY"));
  EXPECT_TRUE(OpenStore().HasKey("SAVE_KEY"));
  EXPECT_TRUE(log_.empty());
}

// The last two cases have the key but hold no string, so the key's presence alone must not count
// as a saved game.
const StoredValueCase kUnreadable[] = {
    {"EmptyString", [](PreferenceStore& s) { s.SetString("SAVE_KEY", ""); }},
    {"NotJson", [](PreferenceStore& s) { s.SetString("SAVE_KEY", "level 3"); }},
    {"WrongJsonType", [](PreferenceStore& s) { s.SetString("SAVE_KEY", R"({"level":"3"})"); }},
    {"Int", [](PreferenceStore& s) { s.SetInt("SAVE_KEY", 3); }},
    {"Float", [](PreferenceStore& s) { s.SetFloat("SAVE_KEY", 3.0f); }},
};

INSTANTIATE_TEST_SUITE_P(Values, SavedGameUnreadable, testing::ValuesIn(kUnreadable),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SavedGameTest, ClearDeletesOnlyTheSavedGameAndFlushes) {
  {
    PreferenceStore store = OpenStore();
    // An unrelated setting that must still be there, in the reopened store too, after the clear.
    store.SetInt("MUTE_KEY", 1);
    SavedGame saved(store);
    ASSERT_TRUE(saved.SaveData(RecordInLevel()));
    EXPECT_TRUE(saved.ClearSavedGame());
    EXPECT_FALSE(saved.HasSavedGame());
  }
  PreferenceStore store = OpenStore();
  EXPECT_FALSE(store.HasKey("SAVE_KEY"));
  EXPECT_EQ(store.GetInt("MUTE_KEY"), 1);
  EXPECT_FALSE(SavedGame(store).HasSavedGame());
}

TEST_F(SavedGameTest, FailedFlushIsReportedAndTheRecordStaysInMemory) {
  // A plain file stands where a parent folder is needed, so the store's folder cannot be created
  // whatever rights the test runs with.
  test::WriteText(folder_.path() / "file", "not a folder");
  PreferenceStore store(folder_.path() / "file" / "kolo",
                        [this](std::string_view line) { log_.emplace_back(line); });
  SavedGame saved(store);
  EXPECT_FALSE(saved.SaveData(RecordInLevel()));
  // An empty result never equals a record, so this also checks that one was found.
  EXPECT_EQ(saved.LoadSavedData(), RecordInLevel());
  // One line for the failed flush; loading afterwards adds none.
  EXPECT_EQ(log_.size(), 1u);
}

}  // namespace
}  // namespace kolo
