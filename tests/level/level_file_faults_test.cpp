/*
 * Starts from a valid level, breaks it in one way per table entry and checks how the parser
 * refuses it. An entry pairs a mutation with a fragment of the error line it must cause. The
 * parameterized test builds a fresh document, applies the mutation, sends the text through Parse
 * and examines the result. Mutations work on a local copy, so entries don't influence one another
 * and their order is free. A mutation has to leave the other rules intact, or a different fault
 * may be reported first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "level_file_fixture.hpp"

namespace kolo::level_file_test {
namespace {

// ---- Refused files: one fault each -----------------------------------------------------

struct FaultCase {
  // Becomes part of the test name, so it must be unique in the table and use only letters, digits
  // and underscores.
  const char* name;
  std::function<void(json&)> mutate;  ///< breaks one rule of the valid level
  const char* expectedFault;          ///< part of the error line
};

// GoogleTest prints a parameter through this operator; without it a failure report would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const FaultCase& c) {
  return os << c.name;
}

// Cells are given as column, row. At(d, 1, 1) is index 1 + 1 * 8 = 9, hence "tileMap[9]" in the
// expected texts. The right and bottom edges of a patrol rectangle are exclusive: (3, 1)-(5, 3)
// covers columns 3 and 4 and rows 1 and 2.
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
       // The value is whole, but it is dumped as 1.0 and so read back as a floating-point number.
       // The written type decides, not the value.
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
       // One above the largest 32-bit signed integer; the LL suffix keeps the value whole until
       // the parser sees it.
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
       // The largest unsigned 64-bit value. Converted to signed 64 bits it would turn into -1 and
       // pass a plain range check.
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
       // The array still has 48 codes, so the count is wrong too; the expected text requires the
       // size limit to be the fault reported.
       V(d)["mTileMapWidth"] = 2000000;
     },
     "too large"},
    {"MapAreaTooLarge",
     [](json& d) {
       // 2^20 x 2^20 is 2^40 cells. A product cut to 32 bits would be 0 and slip under a size
       // limit.
       V(d)["mTileMapWidth"] = 1 << 20;
       V(d)["mTileMapHeight"] = 1 << 20;
     },
     "too large"},
    {"TileMapOneShort",
     [](json& d) {
       // Index 47 is the last of the 8 x 6 = 48 codes.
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
       // Columns run from 0 to 7, so the width itself is the first value outside.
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
       // Both code-9 cells have to go, as one alone would still give an exit.
       At(d, 6, 1) = 0;
       At(d, 6, 2) = 0;
     },
     "no exit cell"},
    {"ExitCodeWithHighBitIsNoExit",
     [](json& d) {
       // 256 + 9 = 265 has 9 in its low byte, yet it must not count as an exit code.
       At(d, 6, 1) = 256 + 9;
       At(d, 6, 2) = 0;
     },
     "no exit cell"},
    {"ExitCellIsRing", [](json& d) { MoveExitTo(d, 2, 4, 5, 3); },
     "exit cell (2, 3) (smallest column and row of the code-9 cells) is also the cell of a ring"},
    {"ExitCellIsWetRing",
     [](json& d) {
       // The 9s land on (2, 4) and (5, 3). The smallest column is 2 and the smallest row 3, so the
       // exit cell is (2, 3), the ring's cell, though no 9 stands there.
       MoveExitTo(d, 2, 4, 5, 3);
       // 13 with 64 added is 77 and must still be recognized as a ring.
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
       // Left 5 and right 3 give a width of -1, which the minimum of 2 cells also catches.
       Spike(d)["mMOTopLeftX"] = 5;
       Spike(d)["mMOBotRightX"] = 3;
     },
     "smaller than 2 x 2"},
    {"SpikeLeftOfMap", [](json& d) { Spike(d)["mMOTopLeftX"] = -1; }, "reaches outside the map"},
    {"SpikeBelowMap",
     [](json& d) {
       // Rows 5 and 6 keep the height at 2, so the size rule holds; row 6 is the one below the
       // map.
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
       // The second rectangle covers rows 2 and 3. Coding its lower row as 10 satisfies the cell
       // rule and leaves the shared row 2 as the fault.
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
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(r.error.rfind("test.json: ", 0), 0u) << r.error;
  EXPECT_NE(r.error.find(GetParam().expectedFault), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Faults, LevelFileRefuses, ::testing::ValuesIn(kFaults),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace kolo::level_file_test
