/*
 * Builds sprite tables as JSON text in memory, parses them with ParseTileDataConfig, and checks
 * one accepted table and ten refused ones. Most of the refused texts come from Table(), so they
 * differ from the accepted table in their image count or their spike entry alone. The file name
 * goes in beside the text, and a refusal has to give it back at the front of its error.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/kolo_const.hpp"
#include "level/tile_data_config.hpp"

namespace kolo {
namespace {

/// A table with `count` images; image 3 is a rectangle of a sheet.
std::string Table(int count, const std::string& spike = "\"Tiles/moving_spike\"") {
  std::string tiles;
  for (int i = 0; i < count; ++i) {
    if (i > 0) tiles += ",";
    // Both arms end as std::string; image 4 becomes "Tiles/image_4", quotes included.
    tiles += i == 3 ? R"({"path":"Tiles/sheet","rect":[12,0,12,12]})"
                    : "\"Tiles/image_" + std::to_string(i) + "\"";
  }
  return R"({"_spikeImage":)" + spike + R"(,"_tiles":[)" + tiles + "]}";
}

TEST(TileDataConfig, ReadsOneImagePerImageNumber) {
  TileDataParseResult result = ParseTileDataConfig(Table(KoloConst::MAX_TILE_IMAGES), "t.json");
  ASSERT_TRUE(result.config) << result.error;
  const TileDataConfig& config = *result.config;
  EXPECT_EQ(config.SpikeImage().path, "Tiles/moving_spike");
  ASSERT_EQ(config.Tiles().size(), 67u);
  // The last of 67 images has index 66, so this ties the constant to the table's end.
  EXPECT_EQ(config.Tiles()[KoloConst::IMG_TRI_RUBBER_BOT_LEFT].path, "Tiles/image_66");
  EXPECT_FALSE(config.Tiles()[0].rect);
  EXPECT_EQ(config.Tiles()[3], (SpriteRef{"Tiles/sheet", std::array<int, 4>{12, 0, 12, 12}}));
}

struct Refused {
  const char* name;
  std::string text;
  const char* fault;
};

class TileDataConfigRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(TileDataConfigRefuses, WithOneLineNamingFileAndFault) {
  TileDataParseResult result = ParseTileDataConfig(GetParam().text, "tiles.json");
  EXPECT_FALSE(result.config);
  // Searching backwards from position 0 can match at the very start alone, so this is a prefix
  // test.
  EXPECT_EQ(result.error.rfind("tiles.json: ", 0), 0u) << result.error;
  EXPECT_NE(result.error.find(GetParam().fault), std::string::npos) << result.error;
  EXPECT_EQ(result.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TileDataConfigRefuses,
    ::testing::Values(
        Refused{"NotJson", "{", "not JSON"}, Refused{"NotAnObject", "[]", "object"},
        Refused{"NoSpike", R"({"_tiles":[]})", "_spikeImage"},
        Refused{"TooFewImages", Table(66), "66 images"},
        Refused{"TooManyImages", Table(68), "68 images"},
        Refused{"SpikeNotASprite", Table(67, "3"), "_spikeImage"},
        Refused{"EmptyPath", Table(67, "\"\""), "empty"},
        Refused{"BadRect", Table(67, R"({"path":"a","rect":[0,0,0,12]})"), "at least 1"},
        Refused{"NegativeRect", Table(67, R"({"path":"a","rect":[-1,0,1,1]})"), "0..65535"},
        Refused{"ShortRect", Table(67, R"({"path":"a","rect":[0,0,1]})"), "rect"}),
    [](const ::testing::TestParamInfo<Refused>& paramInfo) {
      // gtest builds the test's name from this, so it must be unique and free of spaces and
      // punctuation.
      return std::string(paramInfo.param.name);
    });

}  // namespace
}  // namespace kolo
