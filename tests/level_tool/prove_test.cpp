// kolo-level prove on small levels, each with one fault (or none), run as a program; each
// trap's witness is played through kolo-sim, which must end in the trap.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level_drawing.hpp"
#include "support/memory_limit.hpp"
#include "tool_runner.hpp"

namespace kolo::test {
namespace {

constexpr int kInflatorFloor = 43;
constexpr int kGravityFloor = 47;

std::string SimPath() {
  return std::string(KOLO_BINARY_DIR) + "/app/kolo-sim";
}

std::string LastSimLine(const std::string& level, const std::string& script) {
  TempFolder folder;
  const std::string out = folder.PathOf("trace.jsonl");
  const std::string command = Quote(SimPath()) + " --level " + Quote(level) + " --inputs " +
                              Quote(script) + " >" + Quote(out) + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  const std::vector<std::string> lines = ReadLines(out);
  return lines.empty() ? "" : lines.back();
}

int Field(const std::string& line, const std::string& key) {
  const size_t at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return -1;
  return std::atoi(line.c_str() + at + key.size() + 3);
}

// A room with a ring and the exit on its floor and a two-cell hole in it onto a closed
// floor eight rows down, too deep to jump back out of.
LevelData HoleOntoClosedFloor() {
  return DrawLevel({"################", "#..............#", "#............oE#", "#............uE#",
                    "####..##########", "#..............#", "#..............#", "#..............#",
                    "#..............#", "#..............#", "#..............#", "#..............#",
                    "################"},
                   1, 3, 1);
}

// The start between a ring (left) and a cliff (right) down to the exit's floor.
std::vector<std::string> DropRows() {
  return {"####################", "#..................#", "#.o................#",
          "#.u................#", "##########.........#", "#.........#........#",
          "#.........#........#", "#.........#........#", "#.........#........#",
          "#.........#........#", "#.........#.......E#", "#.........#.......E#",
          "####################"};
}

LevelData OneWayDrop() {
  // The exit one cell high: a taller one would be a step to jump from.
  std::vector<std::string> rows = DropRows();
  rows[10][18] = '.';
  return DrawLevel(rows, 6, 3, 1);
}

// The same drop with steps back up, two rows each.
LevelData DropWithWayBack() {
  return DrawLevel({"####################", "#..................#", "#.o................#",
                    "#.u................#", "##########.........#", "#.........#.....####",
                    "#.........#........#", "#.........#..####..#", "#.........#........#",
                    "#.........#.....####", "#.........#.......E#", "#.........#.##....E#",
                    "####################"},
                   6, 3, 1);
}

LevelData SealedRing() {
  return DrawLevel({"##############", "#....###.....#", "#....#o#.....#", "#....#u#.....#",
                    "#....###....E#", "#...........E#", "##############"},
                   1, 5, 1);
}

LevelData SealedExit() {
  return DrawLevel({"##############", "#..........###", "#...o......#E#", "#...u......#E#",
                    "#..........###", "#............#", "##############"},
                   1, 5, 1);
}

// A small ring on the left; on the right an inflator on the floor with open air above it.
// No deflator: a large ball never takes the ring again.
LevelData InflatorBeforeSmallRing() {
  LevelData level =
      DrawLevel({"################", "#..............#", "#..............#", "#..............#",
                 "#.o...........E#", "#.u...........E#", "################"},
                7, 5, 1);
  SetCode(level, 12, 6, kInflatorFloor);
  return level;
}

// A gravity block on the floor sends the ball up to the ceiling, along which it can roll
// over a wall hanging one row short of it into a closed room on the right, too tall to
// climb back out of when the bonus ends.
LevelData GravityOverTheWall() {
  LevelData level =
      DrawLevel({"####################", "#..................#", "#..........#.......#",
                 "#..........#.......#", "#..........#.......#", "#..........#.......#",
                 "#..........#.......#", "#..........#.......#", "#..........#.......#",
                 "#..........#.......#", "#.o......E.#.......#", "#.u......E.#.......#",
                 "####################"},
                5, 11, 1);
  SetCode(level, 7, 12, kGravityFloor);
  return level;
}

// A hole in the floor onto a pit floored with spikes: whatever falls in dies and comes back
// at the start, so the pit is no trap.
LevelData PitOfSpikes() {
  return DrawLevel({"################", "#..............#", "#............o.#", "#............uE#",
                    "#####..#########", "#..............#", "#..............#", "#..............#",
                    "#..............#", "#^^^^^^^^^^^^^^#", "################"},
                   2, 3, 1);
}

// Four rings in an open room, to be taken in any order: a place for every cell with every
// set of rings the ball can hold there.
LevelData RingsInAnyOrder() {
  return DrawLevel({"##################", "#................#", "#..o.........o...#",
                    "#..u.........u...#", "#.......##.......#", "#................#",
                    "#.o............o.#", "#.u............uE#", "##################"},
                   8, 6, 4);
}

/// The witness a trap line names: "... (witness PATH)", or empty.
std::string WitnessOf(const std::string& trapLine) {
  const size_t at = trapLine.rfind(" (witness ");
  if (at == std::string::npos || trapLine.back() != ')') return "";
  return trapLine.substr(at + 10, trapLine.size() - at - 11);
}

/// The name of the witness of trap `k` (from 1) of the level at `level`, as the tools' notes
/// give it: the level's stem, a dash, the 32-bit FNV-1a hash of its full path in 8 hex
/// digits, ".trapK.txt".
std::string WitnessName(const std::string& level, int k) {
  uint32_t h = 2166136261u;
  for (const char c : std::filesystem::weakly_canonical(level).string()) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  char tag[16];
  std::snprintf(tag, sizeof tag, "-%08x", static_cast<unsigned>(h));
  return std::filesystem::path(level).stem().string() + tag + ".trap" + std::to_string(k) + ".txt";
}

/// The first line with ": trap: " in `lines`, or empty.
std::string FirstTrapLine(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.find(": trap: ") != std::string::npos) return line;
  return "";
}

/// Plays the witness that `trapLine` names through kolo-sim on `level`: it must end in the
/// trap's cell, form (`form`, "small" or "large") and ring count.
void ExpectWitnessEndsInTrap(const std::string& level, const std::string& trapLine,
                             const std::string& form) {
  int col = 0, row = 0, rings = 0, total = 0;
  const size_t at = trapLine.find("cell (");
  ASSERT_NE(at, std::string::npos) << trapLine;
  ASSERT_EQ(std::sscanf(trapLine.c_str() + at, "cell (%d, %d)", &col, &row), 2) << trapLine;
  ASSERT_EQ(std::sscanf(trapLine.c_str() + trapLine.find(" with ") + 6, "%d of %d", &rings, &total),
            2)
      << trapLine;
  EXPECT_NE(trapLine.find("the " + form + " ball"), std::string::npos);
  const std::string witness = WitnessOf(trapLine);
  ASSERT_TRUE(std::filesystem::exists(witness)) << trapLine;
  const std::string last = LastSimLine(level, witness);
  ASSERT_FALSE(last.empty());
  const int played = Field(last, "form");
  const int half = played == 1 ? 8 : 6;
  EXPECT_EQ((Field(last, "x") + half) / 12, col) << last;
  EXPECT_EQ((Field(last, "y") + half) / 12, row) << last;
  EXPECT_EQ(played, form == "large" ? 1 : 0) << last;
  EXPECT_EQ(std::max(0, Field(last, "rings")), rings) << last;
}

struct ProveCase {
  const char* name;
  LevelData (*level)();
  int exitCode;
  const char* lineHas;   ///< in some line of standard output
  const char* trapForm;  ///< "small" / "large" for a trap, else null
};

class LevelProve : public ::testing::TestWithParam<ProveCase> {};

TEST_P(LevelProve, SaysWhatTheLevelCanDoToAPlayer) {
  const ProveCase& c = GetParam();
  // Only the sealed levels are settled without a search; a search under the sanitizers is
  // some thirty times slower.
  if (kUnderAddressSanitizer && c.trapForm == nullptr && c.exitCode == 0)
    GTEST_SKIP() << "30 times slower under the sanitizers";
  if (kUnderAddressSanitizer && c.trapForm != nullptr)
    GTEST_SKIP() << "30 times slower under the sanitizers";
  TempFolder folder;
  const std::string level = folder.Write("level_1.json", FormatLevelDataConfig(c.level()));
  const std::string witnessDir = folder.PathOf("witness");
  const ToolRun run = RunTool({"prove", level, "--budget", "120", "--witness", witnessDir});
  std::string out;
  for (const std::string& line : run.out)
    out += line + "\n";
  ASSERT_EQ(run.exitCode, c.exitCode) << out << (run.err.empty() ? "" : run.err.back());
  bool seen = false;
  for (const std::string& line : run.out)
    seen = seen || line.find(c.lineHas) != std::string::npos;
  EXPECT_TRUE(seen) << out;
  if (c.trapForm == nullptr) return;
  // The first trap's line and its witness: kolo-sim, playing it, ends in the trap's cell,
  // form and ring count. The witness is in the folder asked for, named for the level.
  const std::string trapLine = FirstTrapLine(run.out);
  ASSERT_FALSE(trapLine.empty()) << out;
  EXPECT_EQ(WitnessOf(trapLine), witnessDir + "/" + WitnessName(level, 1)) << trapLine;
  ExpectWitnessEndsInTrap(level, trapLine, c.trapForm);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LevelProve,
    ::testing::Values(ProveCase{"HoleOntoClosedFloor", HoleOntoClosedFloor, 1,
                                "can no longer reach ring (13, 2)", "small"},
                      ProveCase{"OneWayDrop", OneWayDrop, 1, "can no longer reach ring (2, 2)",
                                "small"},
                      ProveCase{"DropWithWayBack", DropWithWayBack, 0, ": proven: ", nullptr},
                      ProveCase{"SealedRing", SealedRing, 1,
                                "cell (6, 2): the ring can never be reached", nullptr},
                      ProveCase{"SealedExit", SealedExit, 1,
                                "cell (12, 2): the exit can never be reached", nullptr},
                      ProveCase{"InflatorBeforeSmallRing", InflatorBeforeSmallRing, 1,
                                "the large ball with 0 of 1 rings", "large"},
                      ProveCase{"GravityOverTheWall", GravityOverTheWall, 1,
                                "can no longer reach ring (2, 10)", "small"},
                      ProveCase{"PitOfSpikes", PitOfSpikes, 0, ": proven: ", nullptr},
                      ProveCase{"RingsInAnyOrder", RingsInAnyOrder, 0, ": proven: ", nullptr}),
    [](const ::testing::TestParamInfo<ProveCase>& param) { return std::string(param.param.name); });

// The largest shipped level takes far longer than a second to prove: out of budget, prove
// says so once, with how many places it could not judge, and exits 3, never 0.
TEST(LevelProveArguments, ABudgetThatRunsOutSaysWhatIsLeftOnceAndIsUndecided) {
  const std::string level =
      (std::filesystem::path(KOLO_ASSETS_DIR) / "Level/level_11.json").string();
  const ToolRun run = RunTool({"prove", level, "--budget", "1"});
  EXPECT_EQ(run.exitCode, 3);
  ASSERT_FALSE(run.out.empty());
  EXPECT_NE(run.out[0].find(": undecided after "), std::string::npos) << run.out[0];
  int budgetLines = 0;
  for (const std::string& line : run.out) {
    if (line.find("when the budget ran out") == std::string::npos) continue;
    ++budgetLines;
    EXPECT_NE(line.find(" places not yet judged"), std::string::npos) << line;
  }
  EXPECT_EQ(budgetLines, 1);
}

TEST(LevelProveArguments, RefusesWhatItCannotRead) {
  TempFolder folder;
  const std::string broken = folder.Write("level_1.json", "{\"value\": ");
  EXPECT_EQ(RunTool({"prove", broken}).exitCode, 2);
  EXPECT_EQ(RunTool({"prove"}).exitCode, 2);
  EXPECT_EQ(RunTool({"prove", broken, "--budget", "0"}).exitCode, 2);
}

TEST(LevelProveArguments, RefusesAWitnessThatCannotBeWrittenBeforeSearching) {
  TempFolder folder;
  const std::string level =
      folder.Write("level_1.json", FormatLevelDataConfig(HoleOntoClosedFloor()));
  std::filesystem::create_directory(folder.PathOf("w"));
  const std::string notAFolder = folder.Write("file", "");
  struct Case {
    std::string witness;  ///< --witness
    std::string line;     ///< the one line on standard error
  };
  const std::string w = folder.PathOf("w");
  std::filesystem::create_directory(w + "/pipe");
  std::filesystem::create_directory(w + "/full");
  std::filesystem::create_directory(w + "/folder");
  std::filesystem::create_directory(w + "/other");
  const std::string first = WitnessName(level, 1);
  std::filesystem::create_directory(w + "/folder/" + first);
  const std::string pipe = folder.Fifo("w/pipe/" + first);
  // Any trap's name is refused: how many traps a level has is known only after the search.
  const std::string full = folder.Link("w/full/" + WitnessName(level, 12), "/dev/full");
  // A file of the name that is not a witness of this level (another level's whose tag
  // happens to be the same, or anything else) is never replaced.
  const std::string other = folder.Write("w/other/" + WitnessName(level, 2),
                                         "# kolo-level prove: from the start of /x/level_1.json "
                                         "into the trap at cell (1, 1)\nR 5\n");
  const Case cases[] = {
      {w + "/pipe", "--witness " + pipe + ": a pipe, not a regular file"},
      {w + "/full", "--witness " + full + ": a device, not a regular file"},
      {w + "/folder", "--witness " + w + "/folder/" + first + ": a folder, not a regular file"},
      {w + "/other", "--witness " + other + ": not a witness of this level, left as it is"},
      {notAFolder, "--witness " + notAFolder + ": not a folder that can be made"},
  };
  for (const Case& c : cases) {
    // A pipe blocked the run once a trap was found; /dev/full was written to.
    const ToolRun run = RunTool({"prove", level, "--witness", c.witness}, 20);
    EXPECT_EQ(run.exitCode, 2) << c.line;
    ASSERT_EQ(run.err.size(), 1u) << c.line << ": refused before the search";
    EXPECT_EQ(run.err[0], "kolo-level prove: " + c.line);
    EXPECT_TRUE(run.out.empty()) << run.out[0];
  }
  EXPECT_EQ(folder.Read("w/other/" + WitnessName(level, 2)).substr(0, 40),
            "# kolo-level prove: from the start of /x");
}

// Two levels of one name in different folders, proven in one run and then one of them
// again: each trap's witness is its own level's, and neither run replaces the other
// level's.
TEST(LevelProveArguments, LevelsOfOneNameInTwoFoldersKeepTheirOwnWitnesses) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "30 times slower under the sanitizers";
  TempFolder folder;
  std::filesystem::create_directory(folder.PathOf("a"));
  std::filesystem::create_directory(folder.PathOf("b"));
  const std::string a =
      folder.Write("a/level_1.json", FormatLevelDataConfig(HoleOntoClosedFloor()));
  const std::string b = folder.Write("b/level_1.json", FormatLevelDataConfig(OneWayDrop()));
  const std::string w = folder.PathOf("w");
  const ToolRun both = RunTool({"prove", a, b, "--budget", "120", "--witness", w}, 300);
  ASSERT_EQ(both.exitCode, 1);
  std::vector<std::string> aLines, bLines;
  for (const std::string& line : both.out) {
    if (line.starts_with(a + ": ")) aLines.push_back(line);
    if (line.starts_with(b + ": ")) bLines.push_back(line);
  }
  const std::string aTrap = FirstTrapLine(aLines);
  const std::string bTrap = FirstTrapLine(bLines);
  ASSERT_FALSE(aTrap.empty());
  ASSERT_FALSE(bTrap.empty());
  ASSERT_NE(WitnessOf(aTrap), WitnessOf(bTrap));
  ExpectWitnessEndsInTrap(a, aTrap, "small");
  ExpectWitnessEndsInTrap(b, bTrap, "small");
  const std::string aWitness = folder.Read("w/" + WitnessName(a, 1));
  ASSERT_FALSE(aWitness.empty());
  EXPECT_EQ(RunTool({"prove", b, "--budget", "120", "--witness", w}, 300).exitCode, 1);
  EXPECT_EQ(folder.Read("w/" + WitnessName(a, 1)), aWitness);
  ExpectWitnessEndsInTrap(b, bTrap, "small");
}

TEST(LevelProveArguments, AWitnessThatCannotBeWrittenWholeFailsAndTheOldFileStays) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "its progress lines would pass the size limit";
  TempFolder folder;
  // The witness's first line names the level: with a long path, longer than the limit of
  // any one file, which the tool's one line on standard error stays under.
  std::filesystem::path deep = folder.path();
  for (int k = 0; k < 4; ++k)
    deep /= std::string(200, static_cast<char>('a' + k));
  std::filesystem::create_directories(deep);
  const std::string level = (deep / "level_1.json").string();
  std::ofstream(level) << FormatLevelDataConfig(HoleOntoClosedFloor());
  std::filesystem::create_directory(folder.PathOf("w"));
  // The old witness of this level: its first line names the level.
  const std::string name = WitnessName(level, 1);
  const std::string old = "# kolo-level prove: from the start of " +
                          std::filesystem::weakly_canonical(level).string() +
                          " into the trap at cell (1, 1)\nR 5\n";
  folder.Write("w/" + name, old);
  for (const std::string& disk : {OnAFullDisk(512), UnderAFileSizeLimit(512)}) {
    SCOPED_TRACE(disk);
    const ToolRun run =
        RunTool({"prove", level, "--budget", "60", "--witness", folder.PathOf("w")}, 120, disk);
    EXPECT_EQ(run.exitCode, 2);
    // The level has two traps: a line for each witness.
    ASSERT_EQ(run.err.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(run.err[k], "kolo-level prove: cannot write the witness " +
                                folder.PathOf("w/" + WitnessName(level, k + 1)) +
                                ": write: File too large");
    }
    EXPECT_EQ(folder.Read("w/" + name), old);
  }
}

}  // namespace
}  // namespace kolo::test
