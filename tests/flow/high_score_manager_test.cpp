/*
 * Holds the high-score table to its ranking, its ten-row limit, the JSON text it stores and its
 * recovery from damaged text. Most tests drive a HighScoreManager over a PreferenceStore in a
 * temporary folder, then check both the rows and the raw strings under the main and backup keys. A
 * second manager or store over the same data shows that a change left the first object's memory.
 * The fallback tests write the two strings by hand before a manager reads them, and the last test
 * compares rows without a store.
 */
#include "flow/high_score_manager.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "store/preference_store.hpp"
#include "store/temp_folder.hpp"

namespace kolo {

// Found by argument lookup, so failures print rows readably.
std::ostream& operator<<(std::ostream& out, const HighScoreData& row) {
  return out << "{" << row.score << "," << row.level << "," << row.time << "}";
}

namespace {

constexpr std::string_view kMain = HighScoreManager::HIGH_SCORE_KEY;
constexpr std::string_view kBackup = HighScoreManager::HIGH_SCORE_KEY_BACKUP;

class HighScoreTest : public testing::Test {
 protected:
  // Builds a new manager on each call, so the rows come from the stored text and not from an
  // earlier manager. Loading can also write to the store, so checks on the keys belong after this
  // call.
  std::vector<HighScoreData> Scores() { return HighScoreManager(store_).LoadHighScores(); }

  // Must stay above store_: members are built in order, and the store needs this path. They go in
  // reverse order, so the store ends before its folder.
  test::TempFolder folder_;
  PreferenceStore store_{folder_.path(), [](std::string_view) {}};
};

TEST_F(HighScoreTest, FirstStartGivesAnEmptyTableAndStoresTheEmptyText) {
  EXPECT_TRUE(Scores().empty());
  EXPECT_TRUE(store_.HasKey(kMain));
  // The default "absent" tells a stored empty string from a missing key.
  EXPECT_EQ(store_.GetString(kMain, "absent"), "");
  // Flushed: a fresh store over the same folder sees it.
  PreferenceStore reopened(folder_.path(), [](std::string_view) {});
  EXPECT_TRUE(reopened.HasKey(kMain));
}

TEST_F(HighScoreTest, RowsAreKeptBestFirstAndSavedAsCompactJson) {
  HighScoreManager table(store_);
  table.TryAdd({500, 2, 0});
  table.TryAdd({900, 1, 0});
  table.TryAdd({500, 3, 0});
  table.TryAdd({700, 4, 0});
  // The two rows of 500 are ordered by level, so {500, 3, 0} goes above {500, 2, 0} although it
  // was added later.
  const std::vector<HighScoreData> expected{{900, 1, 0}, {700, 4, 0}, {500, 3, 0}, {500, 2, 0}};
  EXPECT_EQ(table.HighScores(), expected);
  // Compared character by character, so the field order and the lack of spaces are part of the
  // stored format.
  EXPECT_EQ(store_.GetString(kMain),
            R"({"datas":[{"score":900,"level":1,"time":0},{"score":700,"level":4,"time":0},)"
            R"({"score":500,"level":3,"time":0},{"score":500,"level":2,"time":0}]})");
  PreferenceStore reopened(folder_.path(), [](std::string_view) {});
  EXPECT_EQ(HighScoreManager(reopened).LoadHighScores(), expected);
}

TEST_F(HighScoreTest, EqualScoreAndLevelPutsTheLowerTimeFirst) {
  HighScoreManager table(store_);
  // The times arrive as 300, 100, 200, which is neither the expected order nor its reverse, so
  // keeping or flipping the order of arrival fails.
  table.TryAdd({500, 2, 300});
  table.TryAdd({500, 2, 100});
  table.TryAdd({500, 2, 200});
  const std::vector<HighScoreData> expected{{500, 2, 100}, {500, 2, 200}, {500, 2, 300}};
  EXPECT_EQ(table.HighScores(), expected);
}

TEST_F(HighScoreTest, EleventhRowDropsTheWorstAndTheBackupHoldsThePreviousTable) {
  HighScoreManager table(store_);
  for (int i = 1; i <= 10; ++i)
    table.TryAdd({i * 100, 1, 0});
  const std::string tenRows = store_.GetString(kMain);
  // The eleventh row lands between 600 and 500 and pushes out 100, which leaves 200 as the last
  // row.
  table.TryAdd({550, 5, 0});
  ASSERT_EQ(table.HighScores().size(), 10u);
  EXPECT_EQ(table.HighScores().front(), (HighScoreData{1000, 1, 0}));
  EXPECT_EQ(table.HighScores().back(), (HighScoreData{200, 1, 0}));
  // The backup runs one save behind: it holds the main text from just before the latest add.
  EXPECT_EQ(store_.GetString(kBackup), tenRows);
}

TEST_F(HighScoreTest, RowThatFallsOffTheEndStillSaves) {
  HighScoreManager table(store_);
  for (int i = 1; i <= 10; ++i)
    table.TryAdd({i * 100, 1, 0});
  const std::string tenRows = store_.GetString(kMain);
  // A score of 1 ranks eleventh and is dropped, so the main text stays the same. The save still
  // happens: the backup moves on from the nine-row text to the ten-row text.
  table.TryAdd({1, 1, 0});
  EXPECT_EQ(store_.GetString(kMain), tenRows);
  EXPECT_EQ(store_.GetString(kBackup), tenRows);
}

TEST_F(HighScoreTest, TableIsReadWhenTheManagerIsCreated) {
  // This manager is gone at the end of the statement, so the row can reach the next one only
  // through the store.
  HighScoreManager(store_).TryAdd({42, 7, 0});
  HighScoreManager table(store_);
  table.Awake();
  EXPECT_EQ(table.HighScores(), (std::vector<HighScoreData>{{42, 7, 0}}));
}

TEST_F(HighScoreTest, ClearEmptiesBothKeys) {
  HighScoreManager table(store_);
  table.TryAdd({1, 1, 0});
  // The second add puts the one-row table in the backup, so Clear has text to remove from both
  // keys.
  table.TryAdd({2, 1, 0});
  table.Clear();
  EXPECT_TRUE(table.HighScores().empty());
  // An empty result instead of "absent" means that the key is kept with empty text, not deleted.
  EXPECT_EQ(store_.GetString(kMain, "absent"), "");
  EXPECT_EQ(store_.GetString(kBackup, "absent"), "");
}

// One stored main text, one backup text: the table read and what the main key then holds.
struct FallbackCase {
  const char* why;
  std::string main;
  std::string backup;
  std::vector<HighScoreData> rows;
  // True when loading must copy the backup text over the main key, even if the backup is unusable
  // too.
  bool mainTakesBackup;
  // GoogleTest calls this to print a parameter, so a failure shows the short reason and not the
  // raw struct.
  friend void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.why; }
};

const std::string kGood = R"({"datas":[{"score":70,"level":3,"time":5}]})";
const std::vector<HighScoreData> kGoodRows{{70, 3, 5}};

class HighScoreFallbackTest : public HighScoreTest,
                              public testing::WithParamInterface<FallbackCase> {};

TEST_P(HighScoreFallbackTest, UnusableMainKeyFallsBackToTheBackupThenToEmpty) {
  const FallbackCase& c = GetParam();
  // Both keys are set before Scores() creates the manager, because the table is read at creation.
  store_.SetString(kMain, c.main);
  store_.SetString(kBackup, c.backup);
  EXPECT_EQ(Scores(), c.rows);
  // With "garbage" as main and "{}" as backup, the rows are empty and main ends up as "{}".
  EXPECT_EQ(store_.GetString(kMain), c.mainTakesBackup ? c.backup : c.main);
  EXPECT_EQ(store_.GetString(kBackup), c.backup);
}

// The brackets balance, so this is well-formed JSON that is unusual for its depth of 200.
const std::string kDeep = std::string(200, '[') + std::string(200, ']');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, HighScoreFallbackTest, testing::Values(
    FallbackCase{"good main", kGood, "", kGoodRows, false},
    FallbackCase{"missing keys keep defaults", R"({"datas":[{"level":2}]})", "", {{0, 2, 0}}, false},
    FallbackCase{"empty list is a list", R"({"datas":[]})", kGood, {}, false},
    FallbackCase{"not json", "not json", kGood, kGoodRows, true},
    FallbackCase{"empty main", "", kGood, kGoodRows, true},
    FallbackCase{"truncated", R"({"datas":[{"score":70,)", kGood, kGoodRows, true},
    FallbackCase{"null", "null", kGood, kGoodRows, true},
    FallbackCase{"top level array", "[]", kGood, kGoodRows, true},
    FallbackCase{"no datas", "{}", kGood, kGoodRows, true},
    FallbackCase{"null datas", R"({"datas":null})", kGood, kGoodRows, true},
    FallbackCase{"datas an object", R"({"datas":{}})", kGood, kGoodRows, true},
    FallbackCase{"row a number", R"({"datas":[1]})", kGood, kGoodRows, true},
    FallbackCase{"score a string", R"({"datas":[{"score":"5"}]})", kGood, kGoodRows, true},
    FallbackCase{"score a fraction", R"({"datas":[{"score":1.5}]})", kGood, kGoodRows, true},
    FallbackCase{"score past int", R"({"datas":[{"score":3000000000}]})", kGood, kGoodRows, true},
    FallbackCase{"level below int", R"({"datas":[{"level":-3000000000}]})", kGood, kGoodRows, true},
    FallbackCase{"time a bool", R"({"datas":[{"time":true}]})", kGood, kGoodRows, true},
    FallbackCase{"nested too deep", kDeep, kGood, kGoodRows, true},
    FallbackCase{"too long", R"({"datas":[],"pad":")" + std::string(70000, 'x') + "\"}", kGood,
                 kGoodRows, true},
    FallbackCase{"both unusable", "garbage", "{}", {}, true},
    FallbackCase{"backup empty too", "garbage", "", {}, true},
    FallbackCase{"backup bad json", "garbage", "{\"datas\":[", {}, true}));
// clang-format on

struct CompareCase {
  HighScoreData a, b;
  // What a.CompareTo(b) returns: -1 when a ranks lower, 1 when it ranks higher, 0 when they tie.
  int expected;
};

TEST(HighScoreData, CompareToRanksByScoreThenLevelThenLessTime) {
  // clang-format off
  const CompareCase cases[] = {
      {{10, 1, 0}, {20, 1, 0}, -1},  // lower score
      {{20, 1, 0}, {10, 9, 0}, 1},   // higher score beats any level
      {{10, 1, 0}, {10, 2, 0}, -1},  // equal score: lower level
      {{10, 3, 0}, {10, 2, 9}, 1},   // higher level beats any time
      {{10, 2, 9}, {10, 2, 1}, -1},  // equal level: more time ranks lower
      {{10, 2, 1}, {10, 2, 9}, 1},   // less time ranks higher
      {{10, 2, 5}, {10, 2, 5}, 0},   // all equal
  };
  // clang-format on
  for (const CompareCase& c : cases) {
    EXPECT_EQ(c.a.CompareTo(c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the sides must flip the sign, so one case covers both directions and a tie stays 0.
    EXPECT_EQ(c.b.CompareTo(c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

}  // namespace
}  // namespace kolo
