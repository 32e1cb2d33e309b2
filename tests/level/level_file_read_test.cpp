// ReadLevelDataConfig: the field and type rules of the level reader without its
// playability checks, for the level checker that reports every broken rule.

#include <gtest/gtest.h>

#include "level_file_fixture.hpp"

namespace kolo::level_file_test {
namespace {

TEST(ReadLevelDataConfig, KeepsWhatTheGameRefusesSoEveryRuleCanBeReported) {
  json doc = ValidLevel();
  At(doc, 6, 1) = 0;  // no exit left
  At(doc, 6, 2) = 0;
  V(doc)["tileMap"].push_back(0);  // one code too many
  Spike(doc)["mMOOffsetX"] = 99;
  const std::string text = doc.dump();
  EXPECT_FALSE(ParseLevelDataConfig(text, "test.json").level);

  const LevelParseResult read = ReadLevelDataConfig(text, "test.json");
  ASSERT_TRUE(read.level) << read.error;
  EXPECT_TRUE(read.error.empty());
  EXPECT_EQ(read.level->tileMap.size(), static_cast<size_t>(kWidth * kHeight + 1));
  ASSERT_EQ(read.level->MoveSpikes.size(), 1u);
  EXPECT_EQ(read.level->MoveSpikes[0].mMOOffsetX, 99);
  EXPECT_EQ(read.level->mTotalNumRings, 1);
}

TEST(ReadLevelDataConfig, RefusesWhatIsNoLevelRecordAtAll) {
  json wrongType = ValidLevel();
  V(wrongType)["mStartCol"] = "one";
  json wideCode = ValidLevel();
  At(wideCode, 1, 1) = 40000;
  json noMap = ValidLevel();
  V(noMap).erase("tileMap");
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"[1, 2", "test.json: not valid JSON"},
      {wrongType.dump(), "test.json: mStartCol is not an integer"},
      {wideCode.dump(), "test.json: tileMap[9] = 40000 is outside 16 bits"},
      {noMap.dump(), "test.json: missing field \"tileMap\""},
  };
  for (const auto& c : cases) {
    const LevelParseResult read = ReadLevelDataConfig(c.text, "test.json");
    EXPECT_FALSE(read.level) << c.text;
    EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << read.error;
  }
}

}  // namespace
}  // namespace kolo::level_file_test
