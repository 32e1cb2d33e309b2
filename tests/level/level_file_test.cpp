#include "level/level_file.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace kolo {
namespace {

using nlohmann::json;

constexpr int kWidth = 8;
constexpr int kHeight = 6;

/// A small playable level: ring at (2, 3) over its lower half, revival point (3, 3), life
/// pickup (4, 3), a spike patrolling (3, 1)-(5, 3), the exit in column 6, rows 1 and 2.
json ValidLevel() {
  // clang-format off
  const std::vector<int> map = {
      1, 1,  1,  1,  1, 1, 1, 1,
      1, 0,  0, 10, 10, 0, 9, 1,
      1, 0,  0, 10, 10, 0, 9, 1,
      1, 0, 13,  7, 29, 0, 0, 1,
      1, 0, 14,  0,  0, 0, 0, 1,
      1, 1,  1,  1,  1, 1, 1, 1};
  // clang-format on
  json spike = {
      {"id", 0},           {"mMOTopLeftX", 3},   {"mMOTopLeftY", 1},    {"mMOBotRightX", 5},
      {"mMOBotRightY", 3}, {"mMODirectionX", 2}, {"mMODirectionY", -1}, {"mMOOffsetX", 0},
      {"mMOOffsetY", 0}};
  return {{"value",
           {{"level", 1},
            {"mStartCol", 1},
            {"mStartRow", 4},
            {"mStartBallSize", 12},
            {"mExitPosX", 6},
            {"mExitPosY", 1},
            {"mTotalNumRings", 1},
            {"mTileMapWidth", kWidth},
            {"mTileMapHeight", kHeight},
            {"tileMap", map},
            {"MoveSpikes", json::array({spike})}}}};
}

json& V(json& doc) {
  return doc["value"];
}
json& At(json& doc, int col, int row) {
  return V(doc)["tileMap"][col + row * kWidth];
}
json& Spike(json& doc, int k = 0) {
  return V(doc)["MoveSpikes"][k];
}

LevelParseResult Parse(const json& doc) {
  return ParseLevelDataConfig(doc.dump(), "test.json");
}

TEST(LevelFile, ReadsEveryFieldOfAValidLevel) {
  const LevelParseResult r = Parse(ValidLevel());
  ASSERT_TRUE(r.level.has_value()) << r.error;
  EXPECT_TRUE(r.error.empty());
  const LevelData& l = *r.level;
  EXPECT_EQ(l.level, 1);
  EXPECT_EQ(l.mStartCol, 1);
  EXPECT_EQ(l.mStartRow, 4);
  EXPECT_EQ(l.mStartBallSize, 12);
  EXPECT_EQ(l.mExitPosX, 6);
  EXPECT_EQ(l.mExitPosY, 1);
  EXPECT_EQ(l.mTotalNumRings, 1);
  EXPECT_EQ(l.mTileMapWidth, kWidth);
  EXPECT_EQ(l.mTileMapHeight, kHeight);
  ASSERT_EQ(l.tileMap.size(), static_cast<size_t>(kWidth * kHeight));
  EXPECT_EQ(l.GetTile(2, 3), 13);
  EXPECT_EQ(l.GetTile(6, 2), 9);
  ASSERT_EQ(l.MoveSpikes.size(), 1u);
  const MoveSpikeData expected{0, 3, 1, 5, 3, 2, -1, 0, 0};
  EXPECT_EQ(l.MoveSpikes[0], expected);
}

TEST(LevelFile, FormatThenParseGivesTheSameRecord) {
  LevelData level = *Parse(ValidLevel()).level;
  level.tileMap[9] = -32768;  // a free cell; unknown codes survive the trip
  level.MoveSpikes[0].id = 7;
  level.MoveSpikes[0].mMOOffsetX = 0;
  const LevelParseResult again = ParseLevelDataConfig(FormatLevelDataConfig(level), "x.json");
  ASSERT_TRUE(again.level.has_value()) << again.error;
  EXPECT_EQ(again.level->tileMap, level.tileMap);
  EXPECT_EQ(again.level->MoveSpikes, level.MoveSpikes);
  EXPECT_EQ(FormatLevelDataConfig(*again.level), FormatLevelDataConfig(level));
}

// ---- Refused files: one fault each -----------------------------------------------------

struct FaultCase {
  const char* name;
  std::function<void(json&)> mutate;  ///< breaks one rule of the valid level
  const char* expectedFault;          ///< part of the error line
};

std::ostream& operator<<(std::ostream& os, const FaultCase& c) {
  return os << c.name;
}

void MoveExitTo(json& doc, int col, int row, int secondCol, int secondRow) {
  At(doc, 6, 1) = 0;
  At(doc, 6, 2) = 0;
  At(doc, col, row) = 9;
  At(doc, secondCol, secondRow) = 9;
}

const FaultCase kFaults[] = {
    {"TopLevelArray", [](json& d) { d = json::array({d}); }, "not a JSON object"},
    {"NoValue", [](json& d) { d.erase("value"); }, "missing field \"value\""},
    {"ValueNull", [](json& d) { V(d) = nullptr; }, "\"value\" is not an object"},
    {"MissingLevel", [](json& d) { V(d).erase("level"); }, "missing field \"level\""},
    {"MissingStartCol", [](json& d) { V(d).erase("mStartCol"); }, "missing field \"mStartCol\""},
    {"MissingStartRow", [](json& d) { V(d).erase("mStartRow"); }, "missing field \"mStartRow\""},
    {"MissingBallSize", [](json& d) { V(d).erase("mStartBallSize"); }, "\"mStartBallSize\""},
    {"MissingExitPosX", [](json& d) { V(d).erase("mExitPosX"); }, "missing field \"mExitPosX\""},
    {"MissingExitPosY", [](json& d) { V(d).erase("mExitPosY"); }, "missing field \"mExitPosY\""},
    {"MissingRings", [](json& d) { V(d).erase("mTotalNumRings"); }, "\"mTotalNumRings\""},
    {"MissingWidth", [](json& d) { V(d).erase("mTileMapWidth"); }, "\"mTileMapWidth\""},
    {"MissingHeight", [](json& d) { V(d).erase("mTileMapHeight"); }, "\"mTileMapHeight\""},
    {"MissingTileMap", [](json& d) { V(d).erase("tileMap"); }, "missing field \"tileMap\""},
    {"LevelAsString",
     [](json& d) {
       V(d)["level"] = "1";
     },
     "level is not an integer"},
    {"LevelAsFraction",
     [](json& d) {
       V(d)["level"] = 1.5;
     },
     "level is not an integer"},
    {"IntegerWrittenAsFloat",
     [](json& d) {
       V(d)["level"] = 1.0;
     },
     "level is not an integer"},
    {"LevelAsBool",
     [](json& d) {
       V(d)["level"] = true;
     },
     "level is not an integer"},
    {"LevelNull",
     [](json& d) {
       V(d)["level"] = nullptr;
     },
     "level is not an integer"},
    {"RingsAbove32Bits",
     [](json& d) {
       V(d)["mTotalNumRings"] = 2147483648LL;
     },
     "mTotalNumRings = 2147483648 is outside 32 bits"},
    {"RingsBelow32Bits",
     [](json& d) {
       V(d)["mTotalNumRings"] = -2147483649LL;
     },
     "outside 32 bits"},
    {"HugeUnsigned",
     [](json& d) {
       V(d)["mExitPosX"] = 18446744073709551615ULL;
     },
     "outside 32 bits"},
    {"TileMapNotArray",
     [](json& d) {
       V(d)["tileMap"] = 5;
     },
     "tileMap is not an array"},
    {"TileCodeAbove16Bits", [](json& d) { At(d, 1, 1) = 32768; },
     "tileMap[9] = 32768 is outside 16 bits"},
    {"TileCodeBelow16Bits", [](json& d) { At(d, 1, 1) = -32769; }, "outside 16 bits"},
    {"TileCodeString", [](json& d) { At(d, 1, 1) = "0"; }, "tileMap[9] is not an integer"},
    {"WidthZero",
     [](json& d) {
       V(d)["mTileMapWidth"] = 0;
     },
     "mTileMapWidth is 0"},
    {"HeightNegative",
     [](json& d) {
       V(d)["mTileMapHeight"] = -1;
     },
     "mTileMapHeight is -1"},
    {"MapTooLarge",
     [](json& d) {
       V(d)["mTileMapWidth"] = 2000000;
     },
     "too large"},
    {"MapAreaTooLarge",
     [](json& d) {
       V(d)["mTileMapWidth"] = 1 << 20;
       V(d)["mTileMapHeight"] = 1 << 20;
     },
     "too large"},
    {"TileMapOneShort",
     [](json& d) {
       V(d)["tileMap"].erase(47);
     },
     "tileMap has 47 codes, mTileMapWidth x mTileMapHeight is 48"},
    {"TileMapOneLong",
     [](json& d) {
       V(d)["tileMap"].push_back(0);
     },
     "tileMap has 49 codes"},
    {"StartColNegative",
     [](json& d) {
       V(d)["mStartCol"] = -1;
     },
     "start cell (-1, 4)"},
    {"StartColAtWidth",
     [](json& d) {
       V(d)["mStartCol"] = kWidth;
     },
     "is outside the 8 x 6 map"},
    {"StartRowAtHeight",
     [](json& d) {
       V(d)["mStartRow"] = kHeight;
     },
     "start cell (1, 6)"},
    {"NoExit",
     [](json& d) {
       At(d, 6, 1) = 0;
       At(d, 6, 2) = 0;
     },
     "no exit cell"},
    {"ExitCodeWithHighBitIsNoExit",
     [](json& d) {
       At(d, 6, 1) = 256 + 9;
       At(d, 6, 2) = 0;
     },
     "no exit cell"},
    {"ExitCellIsRing", [](json& d) { MoveExitTo(d, 2, 4, 5, 3); },
     "exit cell (2, 3) (smallest column and row of the code-9 cells) is also the cell of a ring"},
    {"ExitCellIsWetRing",
     [](json& d) {
       MoveExitTo(d, 2, 4, 5, 3);
       At(d, 2, 3) = 64 + 13;
     },
     "also the cell of a ring"},
    {"ExitCellIsDirtyLargeRing",
     [](json& d) {
       MoveExitTo(d, 2, 4, 5, 3);
       At(d, 2, 3) = 128 + 23;
     },
     "also the cell of a ring"},
    {"ExitCellIsRevivalPoint", [](json& d) { MoveExitTo(d, 3, 4, 5, 3); },
     "exit cell (3, 3) (smallest column and row of the code-9 cells) is also the cell of a "
     "revival point"},
    {"ExitCellIsLifePickup", [](json& d) { MoveExitTo(d, 4, 4, 5, 3); },
     "also the cell of a life pickup"},
    {"SpikesNotArray",
     [](json& d) {
       V(d)["MoveSpikes"] = 3;
     },
     "MoveSpikes is not an array"},
    {"SpikeNotObject", [](json& d) { Spike(d) = 3; }, "MoveSpikes[0] is not an object"},
    {"SpikeFieldMissing", [](json& d) { Spike(d).erase("mMOOffsetY"); },
     "missing field \"MoveSpikes[0].mMOOffsetY\""},
    {"SpikeIdMissing", [](json& d) { Spike(d).erase("id"); }, "\"MoveSpikes[0].id\""},
    {"SpikeFieldAbove16Bits", [](json& d) { Spike(d)["mMODirectionX"] = 32768; },
     "MoveSpikes[0].mMODirectionX = 32768 is outside 16 bits"},
    {"SpikeFieldBelow16Bits", [](json& d) { Spike(d)["mMOTopLeftY"] = -32769; }, "outside 16 bits"},
    {"SpikeFieldFraction", [](json& d) { Spike(d)["mMOOffsetX"] = 0.5; },
     "MoveSpikes[0].mMOOffsetX is not an integer"},
    {"SpikeOneColumnWide", [](json& d) { Spike(d)["mMOBotRightX"] = 4; },
     "MoveSpikes[0]: the patrol rectangle (3, 1)-(4, 3) is smaller than 2 x 2 cells"},
    {"SpikeOneRowHigh", [](json& d) { Spike(d)["mMOBotRightY"] = 2; }, "smaller than 2 x 2"},
    {"SpikeRectangleInverted",
     [](json& d) {
       Spike(d)["mMOTopLeftX"] = 5;
       Spike(d)["mMOBotRightX"] = 3;
     },
     "smaller than 2 x 2"},
    {"SpikeLeftOfMap", [](json& d) { Spike(d)["mMOTopLeftX"] = -1; }, "reaches outside the map"},
    {"SpikeBelowMap",
     [](json& d) {
       Spike(d)["mMOTopLeftY"] = 5;
       Spike(d)["mMOBotRightY"] = 7;
     },
     "reaches outside the map"},
    {"SpikeCellNotCoded10", [](json& d) { At(d, 4, 2) = 1; },
     "MoveSpikes[0]: cell (4, 2) of the patrol rectangle is coded 1, not 10"},
    {"SpikeCellWithHighBit", [](json& d) { At(d, 3, 2) = 256 + 10; }, "is coded 266, not 10"},
    {"SpikesShareACell",
     [](json& d) {
       json second = Spike(d);
       second["mMOTopLeftY"] = 2;
       second["mMOBotRightY"] = 4;
       At(d, 3, 3) = 10;
       At(d, 4, 3) = 10;
       V(d)["MoveSpikes"].push_back(second);
     },
     "MoveSpikes[1]: the patrol rectangle shares cell (3, 2) with MoveSpikes[0]"},
    {"SpikeOffsetXAboveSpan", [](json& d) { Spike(d)["mMOOffsetX"] = 1; },
     "MoveSpikes[0].mMOOffsetX = 1 is outside its span 0..0"},
    {"SpikeOffsetYNegative", [](json& d) { Spike(d)["mMOOffsetY"] = -1; },
     "MoveSpikes[0].mMOOffsetY = -1 is outside its span 0..0"},
};

class LevelFileRefuses : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LevelFileRefuses, WithOneLineNamingTheFileAndTheFault) {
  json doc = ValidLevel();
  GetParam().mutate(doc);
  const LevelParseResult r = Parse(doc);
  EXPECT_FALSE(r.level.has_value());
  EXPECT_EQ(r.error.rfind("test.json: ", 0), 0u) << r.error;
  EXPECT_NE(r.error.find(GetParam().expectedFault), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Faults, LevelFileRefuses, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;
  const char* text;
};

class LevelFileRefusesText : public ::testing::TestWithParam<TextCase> {};

TEST_P(LevelFileRefusesText, ThatIsNotJson) {
  const LevelParseResult r = ParseLevelDataConfig(GetParam().text, "Level/bad.json");
  EXPECT_FALSE(r.level.has_value());
  EXPECT_EQ(r.error.rfind("Level/bad.json: not valid JSON", 0), 0u) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Texts, LevelFileRefusesText,
                         ::testing::Values(TextCase{"Empty", ""},
                                           TextCase{"Truncated", "{\"value\": {"},
                                           TextCase{"TrailingGarbage", "{} x"},
                                           TextCase{"Comment", "/* c */ {}"},
                                           TextCase{"ControlCharInString", "{\"a\": \"\x01\n\"}"},
                                           TextCase{"BadUtf8", "{\"a\": \"\xff\xfe\"}"},
                                           TextCase{"NumberOverflow", "{\"value\": 1e999}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFile, ErrorLineIsPrintableEvenForAnOddFileName) {
  const LevelParseResult r = ParseLevelDataConfig("[", "bad\nname\x7f.json");
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
  EXPECT_EQ(r.error.find('\x7f'), std::string::npos);
  EXPECT_EQ(r.error.rfind("bad?name?.json: ", 0), 0u) << r.error;
}

// ---- Accepted files: the rules give each a meaning -------------------------------------

struct AcceptCase {
  const char* name;
  std::function<void(json&)> mutate;
};

std::ostream& operator<<(std::ostream& os, const AcceptCase& c) {
  return os << c.name;
}

const AcceptCase kAccepted[] = {
    {"UnknownBaseCodes",
     [](json& d) {
       At(d, 1, 1) = 55;
       At(d, 2, 1) = 11;
       At(d, 1, 2) = -32768;
       At(d, 2, 2) = 32767;
     }},
    {"LoneRingHalves",
     [](json& d) {
       At(d, 5, 1) = 14;
       At(d, 5, 2) = 16;
     }},
    {"RingTotalTooHigh",
     [](json& d) {
       V(d)["mTotalNumRings"] = 7;
     }},
    {"RingTotalNegative",
     [](json& d) {
       V(d)["mTotalNumRings"] = -1;
     }},
    {"AnyBallSize",
     [](json& d) {
       V(d)["mStartBallSize"] = 15;
     }},
    {"SpikesAbsent", [](json& d) { V(d).erase("MoveSpikes"); }},
    {"SpikesNull",
     [](json& d) {
       V(d)["MoveSpikes"] = nullptr;
     }},
    {"SpikesEmpty",
     [](json& d) {
       V(d)["MoveSpikes"] = json::array();
     }},
    {"SpikeCellsWetOrDirty",
     [](json& d) {
       At(d, 3, 1) = 64 + 10;
       At(d, 4, 2) = 128 + 10;
     }},
    {"SpikeOffsetAtEndOfSpan",
     [](json& d) {
       Spike(d)["mMOBotRightX"] = 6;
       At(d, 5, 1) = 10;
       At(d, 5, 2) = 10;
       Spike(d)["mMOOffsetX"] = 12;
     }},
    {"SpikesSideBySide",
     [](json& d) {
       json second = Spike(d);
       second["mMOTopLeftX"] = 1;
       second["mMOBotRightX"] = 3;
       for (int c = 1; c < 3; ++c) {
         At(d, c, 1) = 10;
         At(d, c, 2) = 10;
       }
       V(d)["MoveSpikes"].push_back(second);
     }},
    {"ExitCellFromTwoCornersIsEmpty", [](json& d) { MoveExitTo(d, 5, 4, 6, 3); }},
    {"WetAndDirtyExit",
     [](json& d) {
       At(d, 6, 1) = 64 + 9;
       At(d, 6, 2) = 128 + 9;
     }},
    {"UnknownKeysIgnored",
     [](json& d) {
       d["extra"] = 1;
       V(d)["comment"] = "hello";
       Spike(d)["note"] = json::array();
     }},
    {"OneCellMap",
     [](json& d) {
       V(d)["mTileMapWidth"] = 1;
       V(d)["mTileMapHeight"] = 1;
       V(d)["tileMap"] = json::array({9});
       V(d)["mStartCol"] = 0;
       V(d)["mStartRow"] = 0;
       V(d)["MoveSpikes"] = nullptr;
     }},
};

class LevelFileAccepts : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(LevelFileAccepts, WhatTheRulesCanPlay) {
  json doc = ValidLevel();
  GetParam().mutate(doc);
  const LevelParseResult r = Parse(doc);
  EXPECT_TRUE(r.level.has_value()) << r.error;
  EXPECT_TRUE(r.error.empty());
}

INSTANTIATE_TEST_SUITE_P(Rules, LevelFileAccepts, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Robustness on mangled input -------------------------------------------------------

TEST(LevelFile, EveryTruncationIsRefusedWithOneLine) {
  const std::string text = ValidLevel().dump();
  for (size_t n = 0; n < text.size(); ++n) {
    const LevelParseResult r = ParseLevelDataConfig(std::string_view(text).substr(0, n), "t");
    ASSERT_FALSE(r.level.has_value()) << n;
    ASSERT_FALSE(r.error.empty()) << n;
    ASSERT_EQ(r.error.find('\n'), std::string::npos) << n;
  }
}

TEST(LevelFile, RandomByteChangesGiveALevelOrOneErrorLine) {
  const std::string text = ValidLevel().dump();
  std::mt19937 rng(12345);
  for (int round = 0; round < 3000; ++round) {
    std::string mangled = text;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      mangled[rng() % mangled.size()] = static_cast<char>(rng() % 256);
    }
    const LevelParseResult r = ParseLevelDataConfig(mangled, "t");
    ASSERT_NE(r.level.has_value(), !r.error.empty()) << mangled;
    ASSERT_EQ(r.error.find('\n'), std::string::npos) << mangled;
  }
}

TEST(LevelFile, DeepNestingIsRefusedWithoutOverflowingTheStack) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const LevelParseResult r = ParseLevelDataConfig(deep, "deep.json");
  EXPECT_FALSE(r.level.has_value());
  EXPECT_EQ(r.error, "deep.json: the document is not a JSON object");
}

}  // namespace
}  // namespace kolo
