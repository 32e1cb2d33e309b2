// kolo-level solve, run as a program; what it finds is checked by kolo-sim.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level_drawing.hpp"
#include "support/memory_limit.hpp"
#include "tool_runner.hpp"

namespace kolo::test {
namespace {

std::string SimPath() {
  return std::string(KOLO_BINARY_DIR) + "/app/kolo-sim";
}

/// The last line kolo-sim writes for `level` played with `script`.
std::string LastSimLine(const std::string& level, const std::string& script) {
  TempFolder folder;
  const std::string out = folder.PathOf("trace.jsonl");
  const std::string command = Quote(SimPath()) + " --level " + Quote(level) + " --inputs " +
                              Quote(script) + " >" + Quote(out) + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  const std::vector<std::string> lines = ReadLines(out);
  return lines.empty() ? "" : lines.back();
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// A ring over a two-cell block: the ball has to jump onto it, then drop to the exit.
LevelData StepLevel() {
  return DrawLevel({"##############", "#............#", "#............#", "#.......o....#",
                    "#.......u...E#", "#......###..E#", "#......###...#", "##############"},
                   2, 6, 1);
}

TEST(LevelSolve, FindsAScriptThatKoloSimPlaysThroughTheExitWithEveryRing) {
  TempFolder folder;
  const std::string level = folder.Write("level_1.json", FormatLevelDataConfig(StepLevel()));
  const std::string script = folder.PathOf("solution.txt");
  const ToolRun run = RunTool({"solve", level, "--budget", "60", "-o", script});
  ASSERT_EQ(run.exitCode, 0) << (run.err.empty() ? "" : run.err.back());
  EXPECT_TRUE(Contains(run.err, "confirmed by a replay from the start"));
  EXPECT_TRUE(run.out.empty());  // the script went to the file
  const std::string last = LastSimLine(level, script);
  EXPECT_NE(last.find("\"over\":true"), std::string::npos) << last;
  EXPECT_NE(last.find("\"rings\":1,"), std::string::npos) << last;
}

TEST(LevelSolve, TakesTheStairsToARingOnAShelfTooHighToJumpOnto) {
  const LevelData shelf =
      DrawLevel({"################", "#...o..........#", "#...u...#......#", "#########......#",
                 "#..............#", "#..........##..#", "#..............#", "#.............##",
                 "#..............#", "#E..........####", "#E.............#", "################"},
                3, 10, 1);
  TempFolder folder;
  const std::string level = folder.Write("level_1.json", FormatLevelDataConfig(shelf));
  const std::string script = folder.PathOf("solution.txt");
  const ToolRun run = RunTool({"solve", level, "--budget", "60", "-o", script});
  ASSERT_EQ(run.exitCode, 0) << (run.err.empty() ? "" : run.err.back());
  const std::string last = LastSimLine(level, script);
  EXPECT_NE(last.find("\"over\":true"), std::string::npos) << last;
  EXPECT_NE(last.find("\"rings\":1,"), std::string::npos) << last;
}

TEST(LevelSolve, SolvesTheFirstShippedLevelAndWritesTheScriptToStandardOutput) {
  // The minute is the release build's promise (it needs about a second). Under the
  // sanitizers the search is the same, state for state (SolverOrder tests), but some thirty
  // times slower: the coarse first search needs about 30 s, more than its 35% share of the
  // minute, so with this budget the pass is not found, and with a budget that lets it
  // finish the test would take half a minute of the suite.
  if (kUnderAddressSanitizer) GTEST_SKIP() << "30 times slower under the sanitizers";
  const std::string level = std::string(KOLO_ASSETS_DIR) + "/Level/level_1.json";
  const ToolRun run = RunTool({"solve", level, "--budget", "60"});
  ASSERT_EQ(run.exitCode, 0) << (run.err.empty() ? "" : run.err.back());
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out[0].rfind("# found by kolo-level solve", 0), 0u);
  std::string text;
  for (const std::string& line : run.out)
    text += line + "\n";
  TempFolder folder;
  const std::string last = LastSimLine(level, folder.Write("solution.txt", text));
  EXPECT_NE(last.find("\"over\":true"), std::string::npos) << last;
}

TEST(LevelSolve, SaysPlainlyWhenItGivesUpAndWritesNoScript) {
  // The ring is sealed in bricks: no script can take it. The room is large enough that
  // the search is still busy when the budget runs out, so it reports progress first.
  std::string wall(60, '.');
  wall.front() = wall.back() = '#';
  std::vector<std::string> rows(20, wall);
  rows.front() = rows.back() = std::string(60, '#');
  rows[3].replace(40, 3, "###");
  rows[4].replace(40, 3, "#o#");
  rows[5].replace(40, 3, "#u#");
  rows[6].replace(40, 3, "###");
  rows[18][57] = 'E';
  TempFolder folder;
  const std::string level =
      folder.Write("level_1.json", FormatLevelDataConfig(DrawLevel(rows, 2, 18, 1)));
  const std::string script = folder.PathOf("solution.txt");
  const ToolRun run = RunTool({"solve", level, "--budget", "2.5", "-o", script});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_FALSE(run.err.empty());
  EXPECT_TRUE(Contains(run.err, "states: 0 of 1 rings, best distance no way known"));
  EXPECT_EQ(run.err.back().rfind("solve: gave up after", 0), 0u) << run.err.back();
  EXPECT_FALSE(std::filesystem::exists(script));
}

TEST(LevelSolve, RefusesBadArgumentsAndLevelsTheGameRefuses) {
  TempFolder folder;
  LevelData noExit = StepLevel();
  for (int16_t& code : noExit.tileMap)
    if (code == 9) code = 0;
  const std::string refused = folder.Write("level_1.json", FormatLevelDataConfig(noExit));
  const std::string good = folder.Write("level_2.json", FormatLevelDataConfig(StepLevel()));
  std::vector<std::string> rows(520, std::string(520, '.'));
  rows[10][10] = 'E';
  rows[20][20] = 'o';
  rows[21][20] = 'u';
  const std::string huge =
      folder.Write("level_3.json", FormatLevelDataConfig(DrawLevel(rows, 1, 1, 1)));
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"solve"}, "kolo-level solve: no level file given"},
      {{"solve", good, "--budget", "0"}, "kolo-level solve: --budget wants seconds"},
      {{"solve", good, "--budget", "soon"}, "kolo-level solve: --budget wants seconds"},
      {{"solve", good, "--budget"}, "kolo-level solve: --budget needs a value"},
      {{"solve", good, "--fast"}, "kolo-level solve: unknown option \"--fast\""},
      {{"solve", good, good}, "kolo-level solve: one level file at a time"},
      {{"solve", folder.PathOf("none.json")}, "kolo-level solve: " + folder.PathOf("none.json")},
      {{"solve", refused}, "kolo-level solve: " + refused + ": no exit cell (code 9)"},
      {{"solve", huge}, "kolo-level solve: " + huge + ": 270400 cells, more than the 262144"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.error;
    ASSERT_EQ(run.err.size(), 1u) << c.error;
    EXPECT_EQ(run.err[0].rfind(c.error, 0), 0u) << run.err[0];
  }
}

TEST(LevelSolve, AScriptThatCannotBeWrittenWholeFailsAndTheOldFileStays) {
  TempFolder folder;
  // The script's first line names the level: with a long path, longer than the limit of any
  // one file, which the tool's few lines on standard error stay under.
  std::filesystem::path deep = folder.path();
  for (int k = 0; k < 4; ++k)
    deep /= std::string(200, static_cast<char>('a' + k));
  std::filesystem::create_directories(deep);
  const std::string level = (deep / "level_1.json").string();
  std::ofstream(level) << FormatLevelDataConfig(StepLevel());
  const std::string script = folder.Write("solution.txt", "the old script\n");
  for (const std::string& disk : {OnAFullDisk(640), UnderAFileSizeLimit(640)}) {
    SCOPED_TRACE(disk);
    const ToolRun run = RunTool({"solve", level, "--budget", "60", "-o", script}, 120, disk);
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.back(),
              "kolo-level solve: cannot write the script to " + script + ": write: File too large");
    EXPECT_EQ(folder.Read("solution.txt"), "the old script\n");
  }
}

TEST(LevelSolve, RefusesAScriptFileThatIsNotARegularFileBeforeSearching) {
  TempFolder folder;
  const std::string good = folder.Write("level_1.json", FormatLevelDataConfig(StepLevel()));
  const std::string pipe = folder.Fifo("pipe.txt");
  const std::string directory = folder.PathOf("folder");
  std::filesystem::create_directory(directory);
  const std::pair<std::string, std::string> cases[] = {
      {pipe, "a pipe, not a regular file"},
      {directory, "a folder, not a regular file"},
      {folder.Link("null.txt", "/dev/null"), "a device, not a regular file"},
  };
  for (const auto& [target, kind] : cases) {
    // A pipe no one read blocked the script's write forever once the search was done; a
    // folder was found unwritable only after the whole search.
    const ToolRun run = RunTool({"solve", good, "-o", target}, 20);
    EXPECT_EQ(run.exitCode, 2) << target;
    ASSERT_EQ(run.err.size(), 1u) << target;
    // Built in steps: g++ 12 misreads a chain of + on these strings as overlapping copies.
    std::string expected = "kolo-level solve: -o ";
    expected.append(target).append(": ").append(kind);
    EXPECT_EQ(run.err[0], expected);
  }
}

}  // namespace
}  // namespace kolo::test
