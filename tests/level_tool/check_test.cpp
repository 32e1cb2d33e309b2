// kolo-level check, run as a program on small levels that each break one rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "level_drawing.hpp"
#include "tool_runner.hpp"

namespace kolo::test {
namespace {

// A clean level: start (5, 1), one small upright ring at (7, 2)-(7, 3), a revival point at
// (2, 3), the exit at (8, 4), a moving spike patrolling (2, 1)-(5, 3).
LevelData CleanLevel() {
  // The exit is the single E cell, and the last argument is the ring total, which must equal the
  // number of ring tops drawn. The cases below edit this map by coordinates, so moving anything
  // here changes the cells and counts their expected lines name.
  LevelData level = DrawLevel(
      {"##########", "#.MMM....#", "#.MMM..o.#", "#.R....u.#", "#.......E#", "##########"}, 5, 1,
      1);
  // The far corner is exclusive: (2, 1)-(5, 3) covers columns 2 to 4 and rows 1 to 2, just the six
  // M cells. The patrol must match them, because a cell coded 10 that no spike patrols draws a
  // warning and the level would no longer be clean.
  level.MoveSpikes.push_back(Spike(2, 1, 5, 3, 1, 0, 0, 0));
  return level;
}

// Searching backwards from position 0 can match only at the start of the line, so a path or
// message that holds the word further in does not count.
bool IsWarning(const std::string& line) {
  return line.rfind("warning: ", 0) == 0;
}

/// "FILE: ok (1 ring, 10 x 6)", the line of a level that breaks no rule.
std::string OkLine(const std::string& path, const char* what = "1 ring, 10 x 6") {
  // The default text describes CleanLevel, so a case that edits it can use the default only while
  // it keeps the ring count and the size.
  return path + ": ok (" + what + ")";
}

// Says whether a line is a file's ok line, whatever its path or counts. The mark is looked for
// anywhere because the path comes first, and back() is reached only once the mark was found, so an
// empty line is not read past its end.
bool IsOk(const std::string& line) {
  return line.find(": ok (") != std::string::npos && line.back() == ')';
}

// Keeps what is neither a warning nor an ok line, in printed order. An edit in kBrokenCases may
// therefore bring warnings as a side effect without having to list them.
std::vector<std::string> Broken(const ToolRun& run) {
  std::vector<std::string> lines;
  for (const std::string& line : run.out)
    if (!IsWarning(line) && !IsOk(line)) lines.push_back(line);
  return lines;
}

// Puts the real path in place of the F that stands for it: with path /t/level_1.json, "F: no exit"
// becomes "/t/level_1.json: no exit". The pattern includes the colon so that other capital Fs in a
// message stay, which also means no expected text may hold "F:" for another purpose.
std::string Replace(std::string text, const std::string& path) {
  for (size_t at = text.find("F:"); at != std::string::npos; at = text.find("F:", at + 1)) {
    // Only the F is replaced; the colon stays.
    text.replace(at, 1, path);
    // Steps over the inserted path to the colon, and the search goes on after it, so an "F:"
    // inside the path itself is never replaced again.
    at += path.size();
  }
  return text;
}

// Checks the ok line twice, as the wording differs between one ring and several.
TEST(LevelCheck, CleanLevelSaysOkWithItsRingsAndSize) {
  TempFolder folder;
  const std::string path = folder.Write("level_1.json", FormatLevelDataConfig(CleanLevel()));
  const ToolRun run = RunTool({"check", path});
  EXPECT_EQ(run.exitCode, 0);
  // Comparing the whole output also proves that the clean level draws no warning, which the other
  // tests rely on when they blame a line on their own edit.
  EXPECT_EQ(run.out, std::vector<std::string>{OkLine(path)});
  EXPECT_TRUE(run.err.empty());
  // Width and height differ from each other and from CleanLevel, so swapped or fixed numbers would
  // show: 13 columns, 4 rows, two rings.
  LevelData wide =
      DrawLevel({"#############", "#..o.o......#", "#..u.u.....E#", "#############"}, 1, 2, 2);
  // The same name is written again because the number in it must agree with the level number
  // inside the file.
  const std::string widePath = folder.Write("level_1.json", FormatLevelDataConfig(wide));
  EXPECT_EQ(RunTool({"check", widePath}).out,
            std::vector<std::string>{OkLine(widePath, "2 rings, 13 x 4")});
}

// One rule broken by one edit. Codes are written as sums where the parts matter: 64 is the water
// bit, so 64 + 63 = 127 is reported with base code 63, while 256 + 1 = 257 keeps its high bit and
// is reported with base code 257.
struct BrokenCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  // Changes a fresh CleanLevel in place. It must also adjust whatever other rules depend on:
  // NoRingAtAll sets the ring total to 0, or a wrong total would be reported as well. A spike's
  // offset may run over its rectangle less the spike's own 24 pixels, so three cells give 36 - 24
  // = 12 across and two cells give 0 down.
  std::function<void(LevelData&)> edit;
  // The order counts, since the lines are compared as a list.
  std::vector<std::string> expected;  ///< every broken line, "F" standing for the file
};

// Cells are (column, row); every case starts from CleanLevel.
// clang-format off
const BrokenCase kBrokenCases[] = {
    {"TileCount", [](LevelData& l) { l.tileMap.pop_back(); },
     {"F: tileMap holds 59 codes, but mTileMapWidth x mTileMapHeight is 60"}},
    {"ZeroWidth", [](LevelData& l) { l.mTileMapWidth = 0; },
     {"F: the map is 0 x 6 cells; mTileMapWidth and mTileMapHeight must be at least 1"}},
    {"BaseCodeAbove54", [](LevelData& l) { SetCode(l, 6, 1, 55); },
     {"F: cell (6, 1): code 55 has the base code 55, not one of 0..54"}},
    {"WetBaseCodeAbove54", [](LevelData& l) { SetCode(l, 6, 1, 64 + 63); },
     {"F: cell (6, 1): code 127 has the base code 63, not one of 0..54"}},
    {"HighBitsSet", [](LevelData& l) { SetCode(l, 6, 1, 256 + 1); },
     {"F: cell (6, 1): code 257 has the base code 257, not one of 0..54"}},
    {"NegativeCode", [](LevelData& l) { SetCode(l, 6, 1, -1); },
     {"F: cell (6, 1): code -1 is negative, not one of 0..54 (64 more for water)"}},
    {"RingTopWithoutBottom", [](LevelData& l) { SetCode(l, 7, 3, 0); },
     {"F: cell (7, 2): small upright ring: top half (code 13) without its bottom half (code 14) directly below"}},
    {"LoneRingBottom", [](LevelData& l) { SetCode(l, 6, 3, 14); },
     {"F: cell (6, 3): small upright ring: bottom half (code 14) without its top half (code 13) directly above; a lone half credits no ring"}},
    {"FlatRingDoesNotWrapToNextRow", [](LevelData& l) {
       // A left half in the last column: the cell after it in the array is the next row's
       // first column, which must not count as its right half.
       SetCode(l, 9, 1, 15); SetCode(l, 0, 2, 16); l.mTotalNumRings = 2; },
     {"F: cell (9, 1): small flat ring: left half (code 15) without its right half (code 16) directly right of it",
      "F: cell (0, 2): small flat ring: right half (code 16) without its left half (code 15) directly left of it; a lone half credits no ring"}},
    {"RingTotalTooHigh", [](LevelData& l) { l.mTotalNumRings = 2; },
     {"F: mTotalNumRings is 2, but the map has 1 active ring (cells coded 13, 15, 21 or 23)"}},
    {"WetRingCountsAsRing", [](LevelData& l) { SetCode(l, 7, 2, 64 + 13); l.mTotalNumRings = 0; },
     {"F: mTotalNumRings is 0, but the map has 1 active ring (cells coded 13, 15, 21 or 23)"}},
    {"NoRingAtAll", [](LevelData& l) { SetCode(l, 7, 2, 0); SetCode(l, 7, 3, 0); l.mTotalNumRings = 0; },
     {"F: the level has no ring, and a ball that has taken no ring never opens the exit"}},
    {"NoExit", [](LevelData& l) { SetCode(l, 8, 4, 0); },
     {"F: no exit: no cell is coded 9"}},
    {"ExitCellsApart", [](LevelData& l) { SetCode(l, 6, 1, 9); },
     {"F: cell (7, 1): the exit cells (code 9) are not one filled rectangle: this cell of (6, 1)-(8, 4) is not coded 9 (the exit sits at (6, 1))"}},
    {"StartOnBrick", [](LevelData& l) { SetCode(l, 5, 1, 1); },
     {"F: cell (5, 1): the start cell does not leave the small ball's 12-pixel box clear of blocking tiles"}},
    {"LargeStartInSmallGap", [](LevelData& l) { l.mStartBallSize = 16; SetCode(l, 6, 2, 1); },
     {"F: cell (5, 1): the start cell does not leave the large ball's 16-pixel box clear of blocking tiles"}},
    {"StartOnSpike", [](LevelData& l) { SetCode(l, 5, 1, 3); },
     {"F: cell (5, 1): the small ball's 12-pixel box at the start cell touches a spike"}},
    {"StartOutsideMap", [](LevelData& l) { l.mStartRow = 6; },
     {"F: cell (5, 6): the start cell lies outside the 10 x 6 map"}},
    {"SpikeRectangleTooThin", [](LevelData& l) { l.MoveSpikes[0].mMOBotRightY = 2; },
     {"F: cell (2, 1): moving spike 1: the patrol rectangle (2, 1)-(5, 2) is smaller than 2 x 2 cells"}},
    {"SpikeCellNotCoded10", [](LevelData& l) { SetCode(l, 3, 2, 0); },
     {"F: cell (3, 2): this cell of moving spike 1's patrol rectangle (2, 1)-(5, 3) is coded 0, not 10"}},
    {"SpikeCellsNotCoded10AreOneLine", [](LevelData& l) { SetCode(l, 3, 2, 0); SetCode(l, 4, 1, 1); SetCode(l, 4, 2, 0); },
     {"F: cell (4, 1): 3 of the 6 cells of moving spike 1's patrol rectangle (2, 1)-(5, 3) are not coded 10, from this one (coded 1)"}},
    {"SpikeOffsetOutOfSpan", [](LevelData& l) { l.MoveSpikes[0].mMOOffsetX = 13; },
     {"F: cell (2, 1): moving spike 1: mMOOffsetX = 13 is outside its span 0..12"}},
    {"SpikeNegativeOffset", [](LevelData& l) { l.MoveSpikes[0].mMOOffsetY = -1; },
     {"F: cell (2, 1): moving spike 1: mMOOffsetY = -1 is outside its span 0..0"}},
    {"SpikesShareCell", [](LevelData& l) { l.MoveSpikes.push_back(Spike(3, 1, 5, 3, 1, 0, 0, 0)); },
     {"F: cell (3, 1): moving spike 2 shares this cell with moving spike 1"}},
    {"SpikeOutsideMap", [](LevelData& l) { l.MoveSpikes[0].mMOBotRightY = 7; },
     {"F: cell (2, 1): moving spike 1: the patrol rectangle (2, 1)-(5, 7) reaches outside the 10 x 6 map"}},
    {"LevelNumberNotFileName", [](LevelData& l) { l.level = 2; },
     {"F: level is 2, but the file name level_1.json says level 1"}},
};
// clang-format on

class LevelCheckBroken : public ::testing::TestWithParam<BrokenCase> {};

// Runs once for each row of kBrokenCases, each time on its own level and folder, so no case sees
// the edit of another.
TEST_P(LevelCheckBroken, OneLinePerBrokenRuleAndExitOne) {
  LevelData level = CleanLevel();
  GetParam().edit(level);
  TempFolder folder;
  // The file is named level_1.json in each case, so the rule on names and numbers is broken only
  // where the edit changes the level number.
  const std::string path = folder.Write("level_1.json", FormatLevelDataConfig(level));
  const ToolRun run = RunTool({"check", path});
  EXPECT_EQ(run.exitCode, 1);
  std::vector<std::string> expected;
  for (const std::string& line : GetParam().expected)
    expected.push_back(Replace(line, path));
  // Equality of the lists, not a search, makes a case fail when its edit also trips a second rule
  // or one fault is reported twice.
  EXPECT_EQ(Broken(run), expected);
  // A broken rule is a finding and goes to standard output; standard error is for files that
  // cannot be read.
  EXPECT_TRUE(run.err.empty());
}

// The last argument names each test after its row, as in
// Rules/LevelCheckBroken.OneLinePerBrokenRuleAndExitOne/ZeroWidth; without it the tests would
// carry bare indexes that shift when a row is inserted.
INSTANTIATE_TEST_SUITE_P(Rules, LevelCheckBroken, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& param) { return std::string(param.param.name); });

// An edit that draws one warning and breaks no rule. RevivalPointBlockedForLargeBall needs both
// its edits: the brick at (3, 4) takes the room, but without the code 43 at (6, 4) nothing would
// be said, as the smallOnly level further down shows.
struct WarningCase {
  const char* name;
  std::function<void(LevelData&)> edit;
  // Part of the case because two of the rules concern the name: cave.json has no number to
  // compare, and level_12.json agrees with level 12 so that only the range is warned of.
  const char* fileName;
  // In ExitPositionFieldsStale only the column is changed, so the line shows (3, 4), with the row
  // still right.
  std::string expected;  ///< the one warning line, "F" standing for the file
};

// clang-format off
const WarningCase kWarningCases[] = {
    {"LoneRimOnlyHalf", [](LevelData& l) { SetCode(l, 6, 2, 17); }, "level_1.json",
     "warning: F: cell (6, 2): small upright rim-only ring: top half (code 17) without its bottom half (code 18) directly below"},
    {"RevivalPointBlockedForLargeBall", [](LevelData& l) { SetCode(l, 3, 4, 1); SetCode(l, 6, 4, 43); },
     "level_1.json",
     "warning: F: cell (2, 3): revival point: the large ball's 16-pixel box here overlaps a blocking tile; a ball revived in that form is placed there"},
    {"CodeWithoutMeaning", [](LevelData& l) { SetCode(l, 6, 1, 11); }, "level_1.json",
     "warning: F: cell (6, 1): code 11 has no meaning and acts as empty space"},
    {"SpikeNeverMoves", [](LevelData& l) { l.MoveSpikes[0].mMODirectionX = 0; }, "level_1.json",
     "warning: F: cell (2, 1): moving spike 1 never moves: mMODirectionX and mMODirectionY are 0"},
    {"UnpatrolledSpikeCell", [](LevelData& l) { SetCode(l, 6, 1, 10); }, "level_1.json",
     "warning: F: cell (6, 1): coded 10, but no moving spike patrols this cell"},
    {"OddStartSize", [](LevelData& l) { l.mStartBallSize = 14; }, "level_1.json",
     "warning: F: cell (5, 1): mStartBallSize is 14: the ball starts small (only 16 starts it large)"},
    {"ExitPositionFieldsStale", [](LevelData& l) { l.mExitPosX = 3; }, "level_1.json",
     "warning: F: cell (8, 4): mExitPosX, mExitPosY are (3, 4), not the exit cell (the game does not read them)"},
    {"FileNameWithoutNumber", [](LevelData&) {}, "cave.json",
     "warning: F: the file name cave.json is not level_N.json, so level 1 is not checked against it"},
    {"LevelBeyondEleven", [](LevelData& l) { l.level = 12; }, "level_12.json",
     "warning: F: level 12 is outside 1..11, the levels the game loads"},
    {"GapInTheBottomBorder", [](LevelData& l) { SetCode(l, 3, 5, 0); SetCode(l, 4, 5, 0); }, "level_1.json",
     "warning: F: cell (3, 5): a gap of 2 cells in the map's bottom border: the ball stops at the map's edge there"},
    {"GapInTheRightBorder", [](LevelData& l) { SetCode(l, 9, 2, 7); }, "level_1.json",
     "warning: F: cell (9, 2): a gap of 1 cell in the map's right border: the ball stops at the map's edge there"},
};
// clang-format on

class LevelCheckWarning : public ::testing::TestWithParam<WarningCase> {};

// Runs once for each row of kWarningCases.
TEST_P(LevelCheckWarning, WarnsWithoutChangingTheExitCode) {
  LevelData level = CleanLevel();
  GetParam().edit(level);
  TempFolder folder;
  const std::string path = folder.Write(GetParam().fileName, FormatLevelDataConfig(level));
  const ToolRun run = RunTool({"check", path});
  // A warning alone must leave the status at 0, so a script that reads only the status still
  // accepts the level.
  EXPECT_EQ(run.exitCode, 0);
  // The warning comes first and the ok line last, with CleanLevel's ring count and size, so no
  // edit in the table may change those. The extra parentheses keep the macro from splitting the
  // braced list at its comma.
  EXPECT_EQ(run.out, (std::vector<std::string>{Replace(GetParam().expected, path), OkLine(path)}));
}

// Names each test after its row, as for the broken cases.
INSTANTIATE_TEST_SUITE_P(Rules, LevelCheckWarning, ::testing::ValuesIn(kWarningCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The same blocked revival point is checked in three levels that differ only in whether the ball
// can ever be large there.
TEST(LevelCheck, RevivalRoomIsJudgedOnlyForFormsTheBallCanTake) {
  // No room for the large ball at the revival point (2, 3), in three levels: a small ball
  // and nothing that inflates it (no warning); a large start; a small start with a
  // ceiling inflator somewhere.
  LevelData smallOnly = CleanLevel();
  // The large ball's box is 16 pixels and a cell is 12, so it needs room beyond its own cell; a
  // brick diagonally below takes that room while the small ball still fits.
  SetCode(smallOnly, 3, 4, 1);
  // Both other levels are copied from smallOnly after the brick was set, so each differs from it
  // in one thing only.
  LevelData largeStart = smallOnly;
  largeStart.mStartBallSize = 16;
  LevelData inflated = smallOnly;
  SetCode(inflated, 6, 1, 45);
  TempFolder folder;
  // The rows refer to the levels above instead of copying them, so those must outlive the loop.
  const struct {
    const LevelData& level;
    size_t warnings;
  } cases[] = {{smallOnly, 0}, {largeStart, 1}, {inflated, 1}};
  for (const auto& c : cases) {
    // Each round overwrites the same file, which keeps the name in step with the level number.
    const std::string path = folder.Write("level_1.json", FormatLevelDataConfig(c.level));
    const ToolRun run = RunTool({"check", path});
    EXPECT_EQ(run.exitCode, 0);
    // One more line than warnings, for the ok line. This must stop the test on failure, since
    // back() below may not be called on an empty list; the message has the same guard before it
    // shows the first line.
    ASSERT_EQ(run.out.size(), c.warnings + 1) << (run.out.empty() ? "" : run.out[0]);
    EXPECT_EQ(run.out.back(), OkLine(path));
  }
}

// Checks both sides of the limit on one map: a drop of 9 cells warns and a drop of 7, exactly one
// page, does not.
TEST(LevelCheck, WarnsOfFloorSpikesUnderADropTallerThanAPage) {
  // Spikes at (4, 10)-(5, 10) under open columns: 9 cells above them, or 7 with a ledge.
  std::vector<std::string> rows = {"##########", "#........#", "#........#", "#......o.#",
                                   "#......u.#", "#........#", "#........#", "#........#",
                                   "#........#", "#........#", "#...^^..E#", "##########"};
  // Drawn before the rows are changed, so this level keeps its open columns: rows 1 to 9 above the
  // spikes in row 10 make 9 cells.
  const LevelData tall = DrawLevel(rows, 1, 9, 1);
  // A ledge in row 2 over columns 4 and 5 leaves rows 3 to 9 open, which is 7 cells.
  rows[2] = "#...##...#";
  const LevelData ledge = DrawLevel(rows, 1, 9, 1);
  TempFolder folder;
  // A second folder lets both files be called level_1.json without one overwriting the other.
  TempFolder other;
  const std::string tallPath = folder.Write("level_1.json", FormatLevelDataConfig(tall));
  const ToolRun run = RunTool({"check", tallPath});
  EXPECT_EQ(run.exitCode, 0);
  // Two spikes side by side give one line, placed at the first and naming the last column.
  EXPECT_EQ(run.out, (std::vector<std::string>{
                         "warning: " + tallPath +
                             ": cell (4, 10): floor spikes up to column 5 under an open drop of 9 "
                             "cells: a ball falling from the top meets it from a page the player "
                             "has not seen (the view pages by 7 cells)",
                         OkLine(tallPath, "1 ring, 10 x 12")}));
  const std::string ledgePath = other.Write("level_1.json", FormatLevelDataConfig(ledge));
  const ToolRun ledgeRun = RunTool({"check", ledgePath});
  EXPECT_EQ(ledgeRun.exitCode, 0);
  // No warning at exactly 7 cells, so the comparison with the page height must be strict.
  EXPECT_EQ(ledgeRun.out, std::vector<std::string>{OkLine(ledgePath, "1 ring, 10 x 12")});
}

// Four ways of failing to give a level: broken JSON, valid JSON without the expected field, a
// missing file, and a folder in the place of the file.
TEST(LevelCheck, UnreadableFilesExitTwoWithOneLineEach) {
  TempFolder folder;
  const std::string notJson = folder.Write("level_1.json", "{\"value\": [");
  const std::string noValue = folder.Write("level_2.json", "{}");
  const std::string missing = folder.PathOf("level_3.json");
  const std::string directory = folder.PathOf("level_4.json");
  // The name looks like a level file, so only reading it can show that it is a folder.
  std::filesystem::create_directory(directory);
  for (const std::string& path : {notJson, noValue, missing, directory}) {
    const ToolRun run = RunTool({"check", path});
    EXPECT_EQ(run.exitCode, 2) << path;
    // Stops here on failure because the next check reads the first line.
    ASSERT_EQ(run.err.size(), 1u) << path;
    // Only the path in front is fixed; the reason after it differs between the four.
    EXPECT_EQ(run.err[0].rfind(path + ": ", 0), 0u) << run.err[0];
    // No ok line and no finding may be printed for a level that was never read.
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(LevelCheck, AnOddFileNameIsEscapedInEveryLineThatNamesIt) {
  // As every line of the game and its tools quotes outside text: the name can be told
  // from its lines and typed again (a '?' for each odd byte could not).
  TempFolder folder;
  // Five rings are claimed and one is drawn, so the file is readable and the path appears in a
  // line about a broken rule.
  LevelData broken = CleanLevel();
  broken.mTotalNumRings = 5;
  // A line feed would tear an output line in two, and the byte 0xff can never be part of valid
  // UTF-8.
  std::filesystem::create_directory(folder.PathOf("odd\n\xff"));
  const std::string bad = folder.Write("odd\n\xff/level_1.json", FormatLevelDataConfig(broken));
  const std::string missing = folder.PathOf("level_2\t.json");
  // Here the backslashes are doubled, so the expected text holds the visible escapes, a backslash
  // followed by n and by xff, not the bytes themselves.
  const std::string shownBad = folder.PathOf("odd\\n\\xff/level_1.json") + ": ";
  ToolRun run = RunTool({"check", bad});
  // Without this the loop below would pass on no output at all.
  ASSERT_FALSE(run.out.empty());
  for (const std::string& line : run.out)
    EXPECT_EQ(line.rfind(shownBad, 0), 0u) << line;
  // The second path goes to standard error, so both streams are covered, this time with a tab in
  // the file name.
  run = RunTool({"check", missing});
  ASSERT_EQ(run.err.size(), 1u);
  EXPECT_EQ(run.err[0], folder.PathOf("level_2\\t.json") + ": cannot read: no such file");
}

// Two runs show the ranking: a broken rule (1) outweighs a clean file, and an unreadable file (2)
// outweighs both.
TEST(LevelCheck, ExitCodeIsTheWorstOverAllFiles) {
  TempFolder folder;
  const std::string clean = folder.Write("level_1.json", FormatLevelDataConfig(CleanLevel()));
  LevelData broken = CleanLevel();
  broken.mTotalNumRings = 5;
  const std::string bad = folder.Write("level_2.json", FormatLevelDataConfig(broken));
  const std::string missing = folder.PathOf("level_3.json");

  ToolRun run = RunTool({"check", clean, bad});
  EXPECT_EQ(run.exitCode, 1);
  // level_2.json is also numbered 1 inside: two broken rules, both named after the file.
  ASSERT_EQ(run.out.size(), 3u);
  EXPECT_EQ(run.out[0], OkLine(clean));
  for (size_t k = 1; k < run.out.size(); ++k)
    EXPECT_EQ(run.out[k].rfind(bad + ": ", 0), 0u) << run.out[k];

  // The unreadable file stands in the middle, so the status must survive the clean file read after
  // it and must not be held at 1 by the broken one before it.
  run = RunTool({"check", bad, missing, clean});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err.size(), 1u);
}

// Runs the check over the game's real levels, so a level that breaks a rule fails the build's
// tests. Warnings are allowed.
TEST(LevelCheck, EveryShippedLevelIsClean) {
  const std::filesystem::path folder = std::filesystem::path(KOLO_ASSETS_DIR) / "Level";
  std::vector<std::string> levels;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("level_", 0) == 0 && entry.path().extension() == ".json")
      levels.push_back(entry.path().string());
  }
  // A wrong assets folder or pattern would otherwise leave nothing to check.
  ASSERT_FALSE(levels.empty());
  // A directory is listed in no fixed order; sorting keeps the output the same from run to run.
  // The order is by text, so level_10 comes before level_2.
  std::sort(levels.begin(), levels.end());
  std::vector<std::string> args{"check"};
  args.insert(args.end(), levels.begin(), levels.end());
  const ToolRun run = RunTool(args);
  EXPECT_EQ(run.exitCode, 0);
  // Repeats what the exit code says, but a failure here prints the offending lines.
  EXPECT_EQ(Broken(run), std::vector<std::string>{});
  // One ok line for each file proves that none was skipped. The count is signed, hence the cast of
  // the size.
  EXPECT_EQ(std::count_if(run.out.begin(), run.out.end(), IsOk), static_cast<long>(levels.size()));
}

}  // namespace
}  // namespace kolo::test

namespace kolo::test {
namespace {

// Help that was asked for goes to standard output with status 0; the same text after a call
// without arguments is an error, on standard error with status 2.
TEST(LevelTool, SaysHowItIsUsed) {
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  ASSERT_FALSE(help.out.empty());
  EXPECT_EQ(help.out[0].rfind("Usage: kolo-level check FILE...", 0), 0u) << help.out[0];
  const ToolRun none = RunTool({});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_TRUE(none.out.empty());
  EXPECT_EQ(none.err, help.out);
  // The command is refused by its name, so level_1.json need not exist.
  const ToolRun unknown = RunTool({"fix", "level_1.json"});
  EXPECT_EQ(unknown.exitCode, 2);
  ASSERT_FALSE(unknown.err.empty());
  EXPECT_EQ(unknown.err[0], "kolo-level: unknown command \"fix\"");
  const ToolRun noFile = RunTool({"check"});
  EXPECT_EQ(noFile.exitCode, 2);
  // Unlike the unknown command above, the whole of standard error is compared: one line and
  // nothing after it.
  EXPECT_EQ(noFile.err, std::vector<std::string>{"kolo-level check: no level file given"});
}

}  // namespace
}  // namespace kolo::test
