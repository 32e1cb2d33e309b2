/*
 * Checks that the level reader either yields a record or refuses with one line of error text,
 * never both and never neither. Most tests start from the fixture's valid level as a JSON
 * document, change it, turn it into text and parse that. The accepted cases are a table of small
 * mutations, each applied to a fresh document, so no case sees another's changes. The rest works
 * on raw text: broken JSON, cut or altered bytes and deep nesting. Records are also formatted and
 * parsed again to show that nothing is lost on the way.
 */
#include "level/level_file.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "level_file_fixture.hpp"

namespace kolo::level_file_test {
namespace {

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
  // Values are id, top left x and y, bottom right x and y, direction x and y, then offset x and y.
  // The bottom right corner is exclusive, so 3..5 by 1..3 covers columns 3 and 4 in rows 1 and 2.
  const MoveSpikeData expected{0, 3, 1, 5, 3, 2, -1, 0, 0};
  EXPECT_EQ(l.MoveSpikes[0], expected);
}

TEST(LevelFile, FormatThenParseGivesTheSameRecord) {
  LevelData level = *Parse(ValidLevel()).level;
  // Index 9 is column 1 of row 1, as the fixture's map is 8 wide: 1 + 1 * 8.
  level.tileMap[9] = -32768;  // a free cell; unknown codes survive the trip
  level.MoveSpikes[0].id = 7;
  level.MoveSpikes[0].mMOOffsetX = 0;
  const LevelParseResult again = ParseLevelDataConfig(FormatLevelDataConfig(level), "x.json");
  ASSERT_TRUE(again.level.has_value()) << again.error;
  EXPECT_EQ(again.level->tileMap, level.tileMap);
  EXPECT_EQ(again.level->MoveSpikes, level.MoveSpikes);
  // Comparing the whole text also covers the written fields that the two checks above leave out,
  // such as the start cell.
  EXPECT_EQ(FormatLevelDataConfig(*again.level), FormatLevelDataConfig(level));
}

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
struct TextCase {
  const char* name;
  const char* text;
};

class LevelFileRefusesText : public ::testing::TestWithParam<TextCase> {};

TEST_P(LevelFileRefusesText, ThatIsNotJson) {
  const LevelParseResult r = ParseLevelDataConfig(GetParam().text, "Level/bad.json");
  EXPECT_FALSE(r.level.has_value());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test that
  // leaves the parser's detail after it free.
  EXPECT_EQ(r.error.rfind("Level/bad.json: not valid JSON", 0), 0u) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
}

// Each text breaks JSON in a different way. The trailing garbage follows a complete object, so
// stopping at the first closed value would accept it; 1e999 has valid syntax but exceeds the range
// of a double.
INSTANTIATE_TEST_SUITE_P(Texts, LevelFileRefusesText,
                         ::testing::Values(TextCase{"Empty", ""},
                                           TextCase{"Truncated", "{\"value\": {"},
                                           TextCase{"TrailingGarbage", "{} x"},
                                           TextCase{"Comment", "/* c */ {}"},
                                           TextCase{"ControlCharInString", "{\"a\": \"\x01\n\"}"},
                                           TextCase{"BadUtf8", "{\"a\": \"\xff\xfe\"}"},
                                           TextCase{"NumberOverflow", "{\"value\": 1e999}"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(LevelFile, ErrorLineIsOneLineEvenForAnOddFileName) {
  // Escaped as every line of the game and its tools quotes outside text, so the name
  // shown is the one to type.
  const LevelParseResult r = ParseLevelDataConfig("[", "bad\nname\x7f\xff.json");
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
  EXPECT_EQ(r.error.find('\x7f'), std::string::npos);
  // The newline turns into a backslash and an n, and the bytes 7f and ff turn into four visible
  // characters each. The colon and space after the name show that nothing else was added to it.
  EXPECT_EQ(r.error.rfind("bad\\nname\\x7f\\xff.json: ", 0), 0u) << r.error;
}

// ---- Accepted files: the rules give each a meaning -------------------------------------

struct AcceptCase {
  const char* name;
  // Edits the document in place; it receives one that is valid before the edit.
  std::function<void(json&)> mutate;
};

// GoogleTest prints a parameter with this operator; without it a failing case would show as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const AcceptCase& c) {
  return os << c.name;
}

const AcceptCase kAccepted[] = {
    {"UnknownBaseCodes",
     [](json& d) {
       // Codes the game gives no meaning to are kept, up to both ends of the 16-bit range.
       At(d, 1, 1) = 55;
       At(d, 2, 1) = 11;
       At(d, 1, 2) = -32768;
       At(d, 2, 2) = 32767;
     }},
    {"LoneRingHalves",
     [](json& d) {
       // 14 is the lower half of a small upright ring and 16 the right half of a lying one; no 13
       // or 15 is written to go with them.
       At(d, 5, 1) = 14;
       At(d, 5, 2) = 16;
     }},
    {"RingTotalTooHigh",
     [](json& d) {
       // The map yields a total of 1, so the stated total may disagree with it.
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
       // The flags 64 and 128 sit on top of spike code 10, giving 74 and 138. Comparing the whole
       // value with 10 would refuse both.
       At(d, 3, 1) = 64 + 10;
       At(d, 4, 2) = 128 + 10;
     }},
    {"SpikeOffsetAtEndOfSpan",
     [](json& d) {
       // Moving the exclusive right edge from 5 to 6 adds column 5, so its two cells must become
       // spike cells as well. The wider rectangle leaves room for the offset of 12.
       Spike(d)["mMOBotRightX"] = 6;
       At(d, 5, 1) = 10;
       At(d, 5, 2) = 10;
       Spike(d)["mMOOffsetX"] = 12;
     }},
    {"SpikesSideBySide",
     [](json& d) {
       // A copy of the first record that keeps its rows. Its columns 1..3 end where the first
       // one's 3..5 begin, so the two touch without sharing a cell.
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
       // One unknown key at each depth: the root, the level record and a spike record.
       d["extra"] = 1;
       V(d)["comment"] = "hello";
       Spike(d)["note"] = json::array();
     }},
    {"OneCellMap",
     [](json& d) {
       // The only cell is the exit, so the start has to move to (0, 0), and the spike has to go
       // because its rectangle lies outside a 1 x 1 map.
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
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// ---- Robustness on mangled input -------------------------------------------------------

TEST(LevelFile, EveryTruncationIsRefusedWithOneLine) {
  const std::string text = ValidLevel().dump();
  // Stops one short of the full length, the only one that is valid. The text ends with the root's
  // closing brace, so every shorter prefix, the empty one included, is incomplete.
  for (size_t n = 0; n < text.size(); ++n) {
    const LevelParseResult r = ParseLevelDataConfig(std::string_view(text).substr(0, n), "t");
    ASSERT_FALSE(r.level.has_value()) << n;
    ASSERT_FALSE(r.error.empty()) << n;
    ASSERT_EQ(r.error.find('\n'), std::string::npos) << n;
  }
}

TEST(LevelFile, RandomByteChangesGiveALevelOrOneErrorLine) {
  const std::string text = ValidLevel().dump();
  // The fixed seed repeats the same edits on every run, and plain remainders are used because the
  // standard library's distributions may differ between platforms.
  std::mt19937 rng(12345);
  for (int round = 0; round < 3000; ++round) {
    std::string mangled = text;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      // An edit may write the byte that was already there or hit the same place twice, so some
      // rounds can still give a valid level.
      mangled[rng() % mangled.size()] = static_cast<char>(rng() % 256);
    }
    const LevelParseResult r = ParseLevelDataConfig(mangled, "t");
    // Exactly one of the two must hold. A level with an empty error compares true with false and
    // passes; having both or neither compares equal and fails.
    ASSERT_NE(r.level.has_value(), !r.error.empty()) << mangled;
    ASSERT_EQ(r.error.find('\n'), std::string::npos) << mangled;
  }
}

TEST(LevelFile, DeepNestingIsRefusedBeforeAnyTreeIsBuilt) {
  // The brackets balance, so depth is the only reason to refuse this text.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const LevelParseResult r = ParseLevelDataConfig(deep, "deep.json");
  EXPECT_FALSE(r.level.has_value());
  EXPECT_EQ(r.error, "deep.json: not valid JSON: nested deeper than 64 levels");
  // Inside a level too, where an unknown key would otherwise be ignored.
  LevelData level;
  level.mTileMapWidth = 2;
  level.mTileMapHeight = 1;
  level.tileMap = {0, 9};
  std::string text = FormatLevelDataConfig(level);
  // Shows that the small level is accepted as it stands, so the refusal below comes from the
  // inserted member alone.
  ASSERT_TRUE(ParseLevelDataConfig(text, "ok.json").level);
  // Position 1 is just after the opening brace. The root object plus 64 arrays makes 65 levels,
  // one over the limit, and the closing comma joins the new member to the first real one.
  text.insert(1, "\"extra\":" + std::string(64, '[') + std::string(64, ']') + ",");
  EXPECT_EQ(ParseLevelDataConfig(text, "t").error,
            "t: not valid JSON: nested deeper than 64 levels");
}

}  // namespace
}  // namespace kolo::level_file_test
