// kolo-sim's command line, input scripts and outside files, through the binary.

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "sim_runner.hpp"

namespace kolo {
namespace {

using test::DataFile;
using test::LineCount;
using test::RunSim;
using test::SimRun;
using test::TempFolder;

// One call that must be refused. An empty script means RunSim passes no --inputs at all, and
// errorPart is only a substring to look for on standard error. The name ends up in the test's
// name, so it has to be unique here and made of letters and digits.
struct BadCall {
  const char* name;
  std::vector<std::string> args;
  const char* script;
  const char* errorPart;
};
// GoogleTest prints a parameter through this operator when it lists or fails a case; without it
// the output would be a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const BadCall& c) {
  return os << c.name;
}

class SimRefuses : public ::testing::TestWithParam<BadCall> {};

TEST_P(SimRefuses, WithExitTwoAndOneLineNamingTheFault) {
  const BadCall& c = GetParam();
  std::vector<std::string> args;
  // The word "@fall" stands for the full path of fall.json and is swapped only on an exact match,
  // so every other argument reaches the program as written.
  for (const std::string& a : c.args)
    args.push_back(a == "@fall" ? DataFile("fall.json") : a);
  const SimRun run = RunSim(args, c.script);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(LineCount(run.err), 1) << run.err;
  EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
}

// The repeated --steps case mixes "--steps 1" with "--steps=2", so both spellings must count as
// the same option. The --replay case names a record that the test never creates: the clash with
// --level has to be reported, not the file. The lambda at the end turns each name into the test's
// suffix.
INSTANTIATE_TEST_SUITE_P(
    KoloSim, SimRefuses,
    ::testing::Values(
        BadCall{"NoArguments", {}, "", "--level"},
        BadCall{"UnknownArgument", {"--level", "@fall", "--fast"}, "", "--fast"},
        BadCall{"MissingValue", {"--level"}, "", "needs a value"},
        BadCall{"RepeatedOption", {"--level", "@fall", "--level", "@fall"}, "", "twice"},
        BadCall{"RepeatedSteps",
                {"--level", "@fall", "--steps", "1", "--steps=2"},
                "",
                "--steps given twice"},
        BadCall{"ArgumentNoOptionTakes",
                {"--level", "@fall", "moves.txt"},
                "",
                "unknown argument \"moves.txt\" (try --help)"},
        BadCall{"ReplayWithLevel",
                {"--replay", "run.txt", "--level", "@fall"},
                "",
                "--replay takes the level, save and inputs from the record"},
        BadCall{"MissingLevelWithSteps",
                {"--steps", "3"},
                "",
                "--level LEVEL.json is required (try --help)"},
        BadCall{"MissingLevelFile", {"--level", "/nonexistent/level.json"}, "", "cannot read"},
        BadCall{"StepsNotANumber", {"--level", "@fall", "--steps", "ten"}, "", "--steps"},
        BadCall{"NegativeSteps", {"--level", "@fall", "--steps", "-1"}, "", "--steps"},
        BadCall{"StepsTooMany", {"--level", "@fall", "--steps", "1000000001"}, "", "--steps"},
        BadCall{"UnknownKey", {"--level", "@fall"}, "R 2\nUX 3\n", "line 2: unknown key 'X'"},
        BadCall{"ZeroRepeat", {"--level", "@fall"}, "R 0\n", "line 1: repeat count"},
        BadCall{"FractionalRepeat", {"--level", "@fall"}, "R 1.5\n", "line 1: repeat count"},
        BadCall{"ExtraWords", {"--level", "@fall"}, "R 2 3\n", "line 1:"},
        BadCall{"MissingSaveFile",
                {"--level", "@fall", "--save", "/nonexistent/save.json"},
                "",
                "cannot read saved game"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The first text is not JSON at all; the other two parse as JSON but hold no usable level, so the
// refusal must also cover well-formed input. In each case the one error line has to name the file.
TEST(KoloSim, RefusesAnUnusableLevelFileWithTheReadersLine) {
  TempFolder folder;
  for (const std::string& text :
       {std::string("not json"), std::string("{\"value\":{}}"), std::string("{\"value\":[1,2]}")}) {
    const SimRun run = RunSim({"--level", folder.Write("bad.json", text)});
    EXPECT_EQ(run.exitCode, 2) << text;
    EXPECT_EQ(LineCount(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("bad.json"), std::string::npos) << run.err;
  }
}

// Comment lines and blank lines take no step, while "-" and "." both take a step with nothing
// held. Leading spaces and a comment after the keys are ignored, and the order of the letters does
// not matter.
TEST(KoloSim, ScriptLinesBecomeHeldKeysStepByStep) {
  const SimRun run = RunSim({"--level", DataFile("fall.json")},
                            "# a comment line\n\nR 2   # right twice\n  UL\n-\n. 2\nDRUL\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 8u);  // step 0 and the seven steps the script holds
  // Indexed by step, with L = 1, R = 2, D = 4 and U = 8 added up. "R 2" fills steps 1 and 2, "UL"
  // gives 8 + 1 = 9 in step 3, "-" and ". 2" leave steps 4 to 6 at 0, and "DRUL" gives 15 in step
  // 7.
  const int expected[] = {0, 2, 2, 9, 0, 0, 0, 15};
  for (int step = 0; step < 8; ++step) {
    EXPECT_EQ(run.at(step)["step"], step);
    EXPECT_EQ(run.at(step)["dir"], expected[step]) << "step " << step;
  }
}

// A given --steps decides the length of the run, whatever the script holds. Output has one line
// more than the steps because of step 0: 4 steps print 5 lines, and "R 50" cut to 1 step prints 2.
TEST(KoloSim, StepsPastTheScriptHoldNothingAndFewerStepsCutIt) {
  SimRun run = RunSim({"--level", DataFile("fall.json"), "--steps", "4"}, "R 2\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 5u);
  EXPECT_EQ(run.at(2)["dir"], 2);
  EXPECT_EQ(run.at(3)["dir"], 0);
  EXPECT_EQ(run.at(4)["dir"], 0);

  run = RunSim({"--level", DataFile("fall.json"), "--steps", "1"}, "R 50\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.lines.size(), 2u);

  // With neither a script nor --steps there is only the initial pass, hence a single line.
  run = RunSim({"--level", DataFile("fall.json")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.lines.size(), 1u);
}

TEST(KoloSim, StepZeroLineHasEveryKeyInOrder) {
  const SimRun run = RunSim({"--level", DataFile("spike_patrol.json")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Standard error is for errors: a good run writes nothing there ("Game start" did).
  EXPECT_EQ(run.err, "");
  // The raw text is compared because the parsed objects sort their keys, which would hide a change
  // of order.
  EXPECT_EQ(run.rawOut,
            "{\"step\":0,\"x\":12,\"y\":36,\"form\":0,\"vel\":[0,4],\"life\":3,\"score\":0,"
            "\"rings\":null,\"dir\":0,\"jo\":0,\"slide\":1,\"mass\":[80,4],\"grounded\":false,"
            "\"gbonus\":false,\"cflag\":false,\"rflag\":false,\"speed\":null,\"gtime\":null,"
            "\"jtime\":null,\"dead\":false,\"countdown\":null,\"over\":null,\"revival\":null,"
            "\"change\":null,\"exit\":false,\"spikes\":[[0,2,0,2]],\"got\":[[],[],[]]}\n");
}

// A save holding just a level and a score carries the score over, while the ball still starts at
// the level's own y 0.
TEST(KoloSim, SavedGameScoreIsCarriedAndUnreadableSaveCountsAsNone) {
  TempFolder folder;
  SimRun run = RunSim({"--level", DataFile("fall.json"), "--save",
                       folder.Write("save.json", "{\"level\":1,\"score\":12500}")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.at(0)["score"], 12500);
  EXPECT_EQ(run.at(0)["y"], 0);

  // Unlike a missing save file, which ends the run with exit 2, a damaged one only leaves a
  // message: the run goes on with score 0.
  run = RunSim({"--level", DataFile("fall.json"), "--save", folder.Write("bad.json", "{oops")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.at(0)["score"], 0);
  EXPECT_NE(run.err.find("not a readable saved game"), std::string::npos) << run.err;
}

TEST(KoloSim, SaysItsVersion) {
  const SimRun run = RunSim({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  // The version text is not JSON, so RunSim counts it as unparsed and only rawOut holds it.
  EXPECT_EQ(run.rawOut, std::string("kolo-sim ") + KOLO_PROJECT_VERSION + "\n");
}

TEST(KoloSim, HelpExplainsTheOptionsAndTheScript) {
  const SimRun run = RunSim({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  // Besides the options, the help has to show a script example with a repeat count and the comment
  // sign.
  for (const char* part : {"--level", "--save", "--inputs", "--steps", "R 40", "#"}) {
    EXPECT_NE(run.rawOut.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace kolo
