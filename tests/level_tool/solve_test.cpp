// kolo-level solve, run as a program; what it finds is checked by kolo-sim.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level_drawing.hpp"
#include "session/game_session.hpp"
#include "solve/ball_placement.hpp"
#include "solve/script_replay.hpp"
#include "solve/state_capture.hpp"
#include "store/line_text.hpp"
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
  // (Some 2.8 million states at 60 x 20, searched in 1.6 s on three lanes: so three times
  // as many cells.)
  std::string wall(120, '.');
  wall.front() = wall.back() = '#';
  std::vector<std::string> rows(30, wall);
  rows.front() = rows.back() = std::string(120, '#');
  rows[3].replace(40, 3, "###");
  rows[4].replace(40, 3, "#o#");
  rows[5].replace(40, 3, "#u#");
  rows[6].replace(40, 3, "###");
  rows[28][117] = 'E';
  TempFolder folder;
  const std::string level =
      folder.Write("level_1.json", FormatLevelDataConfig(DrawLevel(rows, 2, 28, 1)));
  const std::string script = folder.PathOf("solution.txt");
  const ToolRun run = RunTool({"solve", level, "--budget", "2.5", "-o", script});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_FALSE(run.err.empty());
  EXPECT_TRUE(Contains(run.err, "states: 0 of 1 rings, best distance no way known"));
  EXPECT_EQ(run.err.back().rfind("solve: gave up after", 0), 0u) << run.err.back();
  EXPECT_NE(run.err.back().find("could not reach ring (41, 4)"), std::string::npos)
      << run.err.back();
  EXPECT_FALSE(std::filesystem::exists(script));
}

// A ring on the start's shelf and a drop to the exit's floor, too deep to climb back.
LevelData DropLevel(bool wayBack) {
  std::vector<std::string> rows = {
      "####################", "#..................#", "#.o................#",
      "#.u................#", "##########.........#", "#.........#........#",
      "#.........#........#", "#.........#........#", "#.........#........#",
      "#.........#........#", "#.........#........#", "#.........#.......E#",
      "####################"};
  if (wayBack) {
    // Steps back up, two rows each.
    rows[5].replace(16, 3, "###");
    rows[7].replace(13, 4, "####");
    rows[9].replace(16, 3, "###");
    rows[11].replace(12, 2, "##");
  }
  return DrawLevel(rows, 6, 3, 1);
}

/// The moves of a kolo-sim script ("UR 20" a line, "#" lines left out).
std::vector<level::HeldMove> ReadMoves(const std::vector<std::string>& lines) {
  std::vector<level::HeldMove> moves;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    level::HeldMove m;
    const std::string keys = line.substr(0, space);
    m.up = keys.find('U') != std::string::npos;
    m.left = keys.find('L') != std::string::npos;
    m.right = keys.find('R') != std::string::npos;
    m.steps = std::stoi(line.substr(space + 1));
    moves.push_back(m);
  }
  return moves;
}

TEST(LevelSolve, StartsFromAPlacedBallAndItsScriptPassesFromThere) {
  const LevelData drawn = DropLevel(true);
  TempFolder folder;
  const std::string level = folder.Write("level_1.json", FormatLevelDataConfig(drawn));
  const std::string script = folder.PathOf("solution.txt");
  const ToolRun run = RunTool({"solve", level, "--from", "15", "11", "-o", script});
  ASSERT_EQ(run.exitCode, 0) << (run.err.empty() ? "" : run.err.back());
  EXPECT_TRUE(Contains(run.err, "confirmed by a replay from the placed ball"));
  const std::vector<std::string> lines = ReadLines(script);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("from the small ball at (15, 11)"), std::string::npos) << lines[0];
  // Played here from the same placement, the script climbs back for the ring and passes.
  LevelData record = drawn;
  InputLatch latch;
  GameSession session(latch);
  session.StartGame(&record, nullptr);
  ASSERT_EQ(level::PlaceBall(session, drawn, {{15, 11}, BallForm::SmallBall, false}), "");
  level::GameState placed;
  level::StateCapture(session.contexts()->game(), record).Save(placed);
  const level::ReplayOutcome outcome = level::ReplayMovesFrom(drawn, placed, ReadMoves(lines));
  EXPECT_TRUE(outcome.passed);
  EXPECT_EQ(outcome.rings, 1);
}

TEST(LevelSolve, StopsWhenEveryStateIsSearchedAndNamesTheRingItCouldNotReach) {
  // Below the one-way drop nothing takes the ring again: the search runs out of states long
  // before its budget and says so.
  if (kUnderAddressSanitizer) GTEST_SKIP() << "30 times slower under the sanitizers";
  TempFolder folder;
  const std::string level = folder.Write("level_1.json", FormatLevelDataConfig(DropLevel(false)));
  const ToolRun run = RunTool({"solve", level, "--from", "15", "11", "--budget", "3600"});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.back().rfind("solve: no way: all ", 0), 0u) << run.err.back();
  EXPECT_NE(run.err.back().find(" states searched"), std::string::npos) << run.err.back();
  EXPECT_NE(run.err.back().find("could not reach ring (2, 2)"), std::string::npos)
      << run.err.back();
  EXPECT_TRUE(run.out.empty());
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
      {{"solve", good, "--from", "3"}, "kolo-level solve: --from wants a column and a row"},
      {{"solve", good, "--from", "3", "x"}, "kolo-level solve: --from wants a column and a row"},
      {{"solve", good, "--from", "3", "6", "--form", "huge"},
       "kolo-level solve: --form wants small or large"},
      {{"solve", good, "--gravity", "up"},
       "kolo-level solve: --gravity places the ball of --from, which is missing"},
      {{"solve", good, "--from", "0", "0"},
       "kolo-level solve: " + good + ": --from: no room for the small ball at (0, 0)"},
      {{"solve", good, "--from", "99", "2"},
       "kolo-level solve: " + good + ": --from: cell (99, 2) is outside the map"},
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
      {folder.PathOf("none/solution.txt"),
       "cannot create a temporary file beside it: No such file or directory"},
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

TEST(LevelSolve, ALongPathInAnErrorLineIsCutAsEveryToolCutsIt) {
  TempFolder folder;
  const std::string good = folder.Write("level_1.json", FormatLevelDataConfig(StepLevel()));
  const std::string directory = folder.PathOf(std::string(250, 'd'));
  std::filesystem::create_directory(directory);
  const ToolRun run = RunTool({"solve", good, "-o", directory}, 20);
  EXPECT_EQ(run.exitCode, 2);
  ASSERT_EQ(run.err.size(), 1u);
  std::string expected = "kolo-level solve: -o ";
  expected.append(directory.substr(0, kMaxQuotedPathBytes))
      .append("...: a folder, not a regular file");
  EXPECT_EQ(run.err[0], expected);
}

}  // namespace
}  // namespace kolo::test
