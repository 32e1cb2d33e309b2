/*
 * Checks the JSON form of a saved game in both directions. Writing is compared with exact text,
 * which fixes key order and spacing. Reading either gives a whole record or nothing: missing and
 * unknown keys are tolerated, but a known key with a wrong type or range discards everything.
 * Absent and empty lists differ in memory and on reading, yet both are written as empty arrays, so
 * a record need not compare equal after a round trip even though its text stays the same. The last
 * tests cover nesting, memory and the ends of the integer ranges.
 */
#include "level/saved_game/save_data_json.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "../support/memory_limit.hpp"

namespace kolo {
namespace {

// What a snapshot with nothing set looks like in the file. A new, renamed or reordered snapshot
// field changes this text and the one in the full snapshot test.
const std::string kDefaultSnapshotJson =
    R"({"ballForm":0,"life":0,"score":0,"ballPositionX":0,"ballPositionY":0,)"
    R"("ballSpeedX":0,"ballSpeedY":0,"gravityBonusRemain":0,"jumpBonusRemain":0,)"
    R"("speedBonusRemain":0,"collectedRing":0,"hasRespawnData":false,)"
    R"("checkpointRespawnCellX":0,"checkpointRespawnCellY":0,"checkPointRespawnBallForm":0,)"
    R"("lifeCollecteds":[],"ringCollecteds":[],"checkPointCollecteds":[],"moveSpikeDatas":[],)"
    R"("valid":false})";

/// A snapshot with a different value in every field, lists included.
GameSaveData FullSnapshot() {
  // Every list is set, if only to an empty one: an absent list would read back as empty and break
  // the equality test that uses this record.
  GameSaveData data;
  data.ballForm = BallForm::LargeBall;
  data.life = 2;
  data.score = 1500;
  data.ballPositionX = 130;
  data.ballPositionY = -4;
  data.ballSpeedX = -35;
  data.ballSpeedY = 80;
  data.gravityBonusRemain = 300;
  data.jumpBonusRemain = 1;
  data.speedBonusRemain = 299;
  data.collectedRing = 3;
  data.hasRespawnData = true;
  data.checkpointRespawnCellX = 17;
  data.checkpointRespawnCellY = 5;
  data.checkPointRespawnBallForm = BallForm::LargeBall;
  data.lifeCollecteds = std::vector<int>{};
  data.ringCollecteds = std::vector<int>{41, 7, 2147483647};
  // Written as a subtraction because 2147483648 does not fit an int, so the minus sign would be
  // applied to a wider type.
  data.checkPointCollecteds = std::vector<int>{-2147483647 - 1};
  // The second record holds both ends of the 16-bit range in its coordinates. The first has a
  // negative direction, so signs are tested too.
  data.moveSpikeDatas = std::vector<MoveSpikeData>{{1, 2, 3, 4, 5, -2, 0, 12, 0},
                                                   {2, -32768, 0, 32767, 9, 0, 2, 0, 23}};
  data.valid = true;
  return data;
}

TEST(SaveDataJson, RecordWithoutSnapshotIsWrittenWithTheDefaultSnapshot) {
  // Absent data is written as a full default object and not as null. This is why such a record
  // reads back with data that is present but not valid.
  EXPECT_EQ(SaveDataToJson(KoloSaveData{4, 2300, std::nullopt}),
            R"({"level":4,"score":2300,"data":)" + kDefaultSnapshotJson + "}");
}

TEST(SaveDataJson, AbsentListsAreWrittenAsEmptyArrays) {
  GameSaveData data;
  data.ringCollecteds = std::vector<int>{5};
  data.valid = true;
  const std::string json = SaveDataToJson(KoloSaveData{1, 0, data});
  // Only the end of the text is matched, from the first list to the last brace. The one filled
  // list shows that its absent neighbours do not affect it.
  EXPECT_NE(json.find(R"("lifeCollecteds":[],"ringCollecteds":[5],"checkPointCollecteds":[],)"
                      R"("moveSpikeDatas":[],"valid":true})"),
            std::string::npos)
      << json;
}

TEST(SaveDataJson, FullSnapshotIsWrittenInFieldOrderCompactly) {
  // The outer score of -7 differs from the snapshot's 1500, so mixing up the two scores would
  // show.
  EXPECT_EQ(SaveDataToJson(KoloSaveData{11, -7, FullSnapshot()}),
            R"({"level":11,"score":-7,"data":{"ballForm":1,"life":2,"score":1500,)"
            R"("ballPositionX":130,"ballPositionY":-4,"ballSpeedX":-35,"ballSpeedY":80,)"
            R"("gravityBonusRemain":300,"jumpBonusRemain":1,"speedBonusRemain":299,)"
            R"("collectedRing":3,"hasRespawnData":true,"checkpointRespawnCellX":17,)"
            R"("checkpointRespawnCellY":5,"checkPointRespawnBallForm":1,"lifeCollecteds":[],)"
            R"("ringCollecteds":[41,7,2147483647],"checkPointCollecteds":[-2147483648],)"
            R"("moveSpikeDatas":[{"id":1,"mMOTopLeftX":2,"mMOTopLeftY":3,"mMOBotRightX":4,)"
            R"("mMOBotRightY":5,"mMODirectionX":-2,"mMODirectionY":0,"mMOOffsetX":12,)"
            R"("mMOOffsetY":0},{"id":2,"mMOTopLeftX":-32768,"mMOTopLeftY":0,)"
            R"("mMOBotRightX":32767,"mMOBotRightY":9,"mMODirectionX":0,"mMODirectionY":2,)"
            R"("mMOOffsetX":0,"mMOOffsetY":23}],"valid":true}})");
}

TEST(SaveDataJson, FullSnapshotReadsBackEqual) {
  // Combines the smallest int as the outer score with a snapshot that has every list present, the
  // condition for reading back an equal record.
  const KoloSaveData record{11, INT_MIN, FullSnapshot()};
  const auto read = SaveDataFromJson(SaveDataToJson(record));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, record);
}

TEST(SaveDataJson, RecordWithoutSnapshotReadsBackWithAnInvalidEmptySnapshot) {
  const auto read = SaveDataFromJson(SaveDataToJson(KoloSaveData{3, 950, std::nullopt}));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->level, 3);
  EXPECT_EQ(read->score, 950);
  ASSERT_TRUE(read->data);
  EXPECT_FALSE(read->data->valid);
  GameSaveData expected;
  // The assignments run from right to left, so all three lists end up present and empty, as the
  // reader makes them from empty arrays.
  expected.lifeCollecteds = expected.ringCollecteds = expected.checkPointCollecteds =
      std::vector<int>{};
  expected.moveSpikeDatas = std::vector<MoveSpikeData>{};
  EXPECT_EQ(*read->data, expected);
  // The two records differ in memory, one with a default snapshot and one with none, but their
  // text is the same. Saving a loaded record again therefore changes nothing.
  EXPECT_EQ(SaveDataToJson(*read), SaveDataToJson(KoloSaveData{3, 950, std::nullopt}));
}

TEST(SaveDataJson, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  // Unknown keys appear in the root, the snapshot and the spike record. The 2.5 in the spike is
  // harmless only because its key is unknown; in a known integer field a fraction makes the record
  // unreadable.
  const auto read = SaveDataFromJson(
      R"({"extra":{"deep":[1,"x",null,1.5]},"score":12,"data":{"life":3,"valid":true,)"
      R"("moveSpikeDatas":[{"mMOOffsetY":-1,"speed":2.5}],"other":"x"}})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->level, 0);
  EXPECT_EQ(read->score, 12);
  ASSERT_TRUE(read->data);
  GameSaveData expected;
  expected.life = 3;
  expected.valid = true;
  // The spike's other fields are missing from the text, so they keep the values of a default
  // record.
  MoveSpikeData spike;
  spike.mMOOffsetY = -1;
  expected.moveSpikeDatas = std::vector<MoveSpikeData>{spike};
  EXPECT_EQ(*read->data, expected);
}

TEST(SaveDataJson, NullListsReadAsAbsentAndEmptyListsAsEmpty) {
  // Null is accepted for a list only. For a number or a flag it makes the whole record unreadable,
  // as the table of refused texts shows.
  const auto read = SaveDataFromJson(
      R"({"data":{"lifeCollecteds":null,"ringCollecteds":[],"checkPointCollecteds":null,)"
      R"("moveSpikeDatas":null}})");
  // The order matters: the snapshot may be looked at only once the record is known to exist.
  ASSERT_TRUE(read && read->data);
  EXPECT_FALSE(read->data->lifeCollecteds);
  EXPECT_EQ(read->data->ringCollecteds, std::vector<int>{});
  EXPECT_FALSE(read->data->checkPointCollecteds);
  EXPECT_FALSE(read->data->moveSpikeDatas);
}

struct ReadCase {
  const char* name;
  const char* text;
};

class SaveDataWithoutSnapshot : public testing::TestWithParam<ReadCase> {};

// Every text in its table must hold level 2, as the level is checked to show that the rest of the
// record was still read.
TEST_P(SaveDataWithoutSnapshot, ReadsAsARecordWithAbsentData) {
  const auto read = SaveDataFromJson(GetParam().text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->level, 2);
  EXPECT_FALSE(read->data);
}

// The last text also puts the data before the level, so key order and white space do not matter
// when reading.
const ReadCase kWithoutSnapshot[] = {
    {"MissingData", R"({"level":2})"},
    {"NullData", R"({"level":2,"data":null})"},
    {"SpacesAndLineBreaks", " {\n \"data\" : null ,\n \"level\" : 2 }\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveDataWithoutSnapshot, testing::ValuesIn(kWithoutSnapshot),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Shares the case type with the suite above but expects no record at all, not one without a
// snapshot.
class SaveDataUnreadable : public testing::TestWithParam<ReadCase> {};

TEST_P(SaveDataUnreadable, ReadsAsNoSavedGame) {
  EXPECT_FALSE(SaveDataFromJson(GetParam().text));
}

// One bad known field, however deep, refuses the whole record, so no half-read game is ever
// returned. Integers go by their spelling: 2.0 and 2e0 are refused although their value is whole.
// The range cases sit just outside the limits, where a plain conversion could wrap: 4294967296 cut
// to 32 bits is 0, which would pass as a ball form. The last text is an ordinary literal because a
// raw one would keep the backslash escape as plain characters.
const ReadCase kUnreadable[] = {
    {"Empty", ""},
    {"NotJson", "saved game"},
    {"Truncated", R"({"level":2,"data":{"life":3)"},
    {"TrailingText", R"({"level":2} {})"},
    {"NullRecord", "null"},
    {"ArrayRecord", "[]"},
    {"NumberRecord", "3"},
    {"LevelAsString", R"({"level":"2"})"},
    {"LevelAsBool", R"({"level":true})"},
    {"LevelAsNull", R"({"level":null})"},
    {"LevelFraction", R"({"level":2.5})"},
    {"LevelWithExponent", R"({"level":2e0})"},
    {"LevelWithPointZero", R"({"level":2.0})"},
    {"LevelAbove32Bits", R"({"level":2147483648})"},
    {"ScoreBelow32Bits", R"({"score":-2147483649})"},
    {"ScoreHuge", R"({"score":123456789012345678901234567890})"},
    {"DataAsArray", R"({"data":[]})"},
    {"DataAsString", R"({"data":"{}"})"},
    {"DataAsFalse", R"({"data":false})"},
    {"BallFormAsString", R"({"data":{"ballForm":"LargeBall"}})"},
    {"BallFormAbove32Bits", R"({"data":{"ballForm":4294967296}})"},
    {"LifeAsNull", R"({"data":{"life":null}})"},
    {"ValidAsOne", R"({"data":{"valid":1}})"},
    {"ValidAsZero", R"({"data":{"valid":0}})"},
    {"ValidAsString", R"({"data":{"valid":"true"}})"},
    {"HasRespawnDataAsNull", R"({"data":{"hasRespawnData":null}})"},
    {"ListAsNumber", R"({"data":{"ringCollecteds":5}})"},
    {"ListAsObject", R"({"data":{"lifeCollecteds":{}}})"},
    {"ListWithString", R"({"data":{"ringCollecteds":[1,"2"]}})"},
    {"ListWithNull", R"({"data":{"checkPointCollecteds":[null]}})"},
    {"ListWithFraction", R"({"data":{"ringCollecteds":[1.5]}})"},
    {"ListWithBool", R"({"data":{"ringCollecteds":[true]}})"},
    {"ListAbove32Bits", R"({"data":{"lifeCollecteds":[2147483648]}})"},
    {"SpikesAsObject", R"({"data":{"moveSpikeDatas":{}}})"},
    {"SpikeAsNumber", R"({"data":{"moveSpikeDatas":[1]}})"},
    {"SpikeAsNull", R"({"data":{"moveSpikeDatas":[null]}})"},
    {"SpikeFieldAbove16Bits", R"({"data":{"moveSpikeDatas":[{"mMOOffsetX":32768}]}})"},
    {"SpikeFieldBelow16Bits", R"({"data":{"moveSpikeDatas":[{"mMOTopLeftY":-32769}]}})"},
    {"SpikeFieldAsString", R"({"data":{"moveSpikeDatas":[{"mMODirectionX":"2"}]}})"},
    {"SpikeIdAbove32Bits", R"({"data":{"moveSpikeDatas":[{"id":2147483648}]}})"},
    {"SpikeIdFraction", R"({"data":{"moveSpikeDatas":[{"id":1.5}]}})"},
    {"InvalidUtf8InUnknownKey", "{\"\xff\":1}"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveDataUnreadable, testing::ValuesIn(kUnreadable),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(SaveDataJson, NestingDeeperThanSixtyFourLevelsReadsAsNoSavedGame) {
  // The record itself is two levels deep; an unknown member may nest to the limit.
  const auto nested = [](std::size_t depth) {
    // The root object adds one level to the given depth, so 63 arrays reach the limit of 64 and 64
    // arrays pass it. The level after the nested member shows that reading goes on behind it.
    return R"({"unknown":)" + std::string(depth, '[') + std::string(depth, ']') + R"(,"level":4})";
  };
  const auto read = SaveDataFromJson(nested(63));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->level, 4);
  EXPECT_FALSE(SaveDataFromJson(nested(64)));
  // Far deeper text is refused without building its tree, so it neither overflows the
  // stack nor costs memory.
  EXPECT_FALSE(SaveDataFromJson(nested(200000)));
  // About ten million brackets that are never closed, so the text is also incomplete.
  EXPECT_FALSE(SaveDataFromJson(R"({"unknown":)" + std::string(10u << 20, '[')));
}

TEST(SaveDataJson, RunningOutOfMemoryWhileReadingReadsAsNoSavedGame) {
  if (test::kUnderAddressSanitizer) GTEST_SKIP() << "no memory limit under AddressSanitizer";
  std::string text = R"({"level":3,"unknown":[0)";
  // Adds two bytes a round, for about 16 MB of valid JSON; only the memory it takes to read can
  // make it fail.
  for (int k = 0; k < 8'000'000; ++k)
    text += ",0";
  text += "]}";
  // The limit of 67,108,864 bytes leaves little more than eight bytes for each of the 8,000,001
  // numbers, too few for a tree that keeps an eight-byte value and its type for each. The callback
  // gives 0 when no record came back, so an allocation failure has to end as an empty result and
  // not as a crash.
  const int status = test::RunWithMemoryLimit(
      64u << 20, [&text] { return SaveDataFromJson(text).has_value() ? 1 : 0; });
  EXPECT_EQ(status, 0) << "1: read a record; -1: died";
}

TEST(SaveDataJson, IntegersAtTheEdgesOfTheirRangesAreRead) {
  // These are the last values accepted; the refused texts above go one step further. Ball form 7
  // is kept as it is, since the reader checks its type and 32-bit range but not whether it names a
  // form.
  const auto read = SaveDataFromJson(
      R"({"level":-2147483648,"score":2147483647,"data":{"ballForm":7,)"
      R"("moveSpikeDatas":[{"id":-2147483648,"mMOTopLeftX":-32768,"mMOBotRightY":32767}]}})");
  ASSERT_TRUE(read && read->data && read->data->moveSpikeDatas);
  EXPECT_EQ(read->level, INT_MIN);
  EXPECT_EQ(read->score, INT_MAX);
  EXPECT_EQ(static_cast<int>(read->data->ballForm), 7);
  // Refers into the record held by the result above, so it is valid only as long as that result
  // lives.
  const MoveSpikeData& spike = read->data->moveSpikeDatas->at(0);
  EXPECT_EQ(spike.id, INT_MIN);
  EXPECT_EQ(spike.mMOTopLeftX, -32768);
  EXPECT_EQ(spike.mMOBotRightY, 32767);
}

}  // namespace
}  // namespace kolo
