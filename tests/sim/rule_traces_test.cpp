// Fixture levels run through kolo-sim, checked at the steps where something can go
// wrong. Every expected number is worked out by hand from the rules, step by step: the
// initial pass is step 0, the fall of a small ball from rest gives the speeds 4, 8, 12, ...
// (tenths of a pixel a step) and moves |vy| / 10 whole pixels in each step, taking the
// speed the step starts with.

#include <gtest/gtest.h>

#include <string>

#include "sim_runner.hpp"

namespace kolo {
namespace {

using nlohmann::json;
using test::RunLevel;
using test::SimRun;

/// Checks the given keys of the line of `step`.
void ExpectAt(const SimRun& run, std::size_t step, const json& expected) {
  ASSERT_EQ(run.unparsedLines, 0);
  ASSERT_LT(step, run.lines.size()) << run.err;
  const json& line = run.at(step);
  ASSERT_EQ(line["step"], step);
  for (const auto& [key, value] : expected.items()) {
    EXPECT_EQ(line[key], value) << "step " << step << ", key " << key;
  }
}

TEST(RuleTraces, FallLandsReboundsAtHalfSpeedAndSettlesOnTheMinimumRebound) {
  const SimRun run = RunLevel("fall.json", "", 60);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Step 0 is the initial pass: no move yet, gravity once.
  ExpectAt(run, 0, {{"x", 12}, {"y", 0}, {"vel", {0, 4}}, {"mass", {80, 4}}, {"slide", 1}});
  ExpectAt(run, 5, {{"y", 4}, {"vel", {0, 24}}});
  // The floor is at y 60, so the ball rests at 48: 68 lands and comes back at -34.
  ExpectAt(run, 16, {{"y", 48}, {"vel", {0, 68}}, {"grounded", false}});
  ExpectAt(run, 17, {{"y", 48}, {"vel", {0, -34}}, {"grounded", true}});
  ExpectAt(run, 18, {{"y", 45}, {"vel", {0, -30}}, {"grounded", false}});
  ExpectAt(run, 36, {{"y", 48}, {"vel", {0, -19}}, {"grounded", true}});
  // 21 is outside the minimum band: -10; 14 is inside it: the minimum rebound 10.
  ExpectAt(run, 47, {{"y", 48}, {"vel", {0, -10}}});
  ExpectAt(run, 54, {{"y", 48}, {"vel", {0, 10}}, {"grounded", true}});
  ExpectAt(run, 60, {{"y", 48}, {"vel", {0, 10}}, {"grounded", true}});
}

TEST(RuleTraces, RollingOffALedgeEndsOnTheFirstFreeDownwardProbe) {
  const SimRun run = RunLevel("roll_off.json", ". 3\nR 13\n", 16);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 3, {{"y", 24}, {"vel", {0, 10}}, {"grounded", true}, {"dir", 0}});
  // Holding right: 6, 12, ... 54, then the cycle 50, 46, 52 with sub-pixels dropped.
  ExpectAt(run, 4, {{"x", 12}, {"vel", {6, 10}}, {"dir", 2}});
  ExpectAt(run, 12, {{"x", 35}, {"vel", {54, 10}}});
  ExpectAt(run, 13, {{"x", 40}, {"vel", {50, 10}}});
  // At x 44 the mask's lowest pixels are past the ledge's end (x 47).
  ExpectAt(run, 14, {{"x", 44}, {"y", 24}, {"vel", {46, 10}}, {"grounded", true}});
  ExpectAt(run, 15, {{"x", 49}, {"y", 25}, {"vel", {52, 14}}, {"grounded", false}});
  ExpectAt(run, 16, {{"x", 53}, {"y", 26}, {"vel", {48, 18}}});
}

TEST(RuleTraces, SmallBallJumpsFiftyOnePixelsHigh) {
  const SimRun run = RunLevel("jump.json", ". 3\nU\n. 25\n", 25);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 4, {{"y", 108}, {"vel", {0, -67}}, {"jo", 0}, {"grounded", false}, {"dir", 8}});
  ExpectAt(run, 5, {{"y", 102}, {"vel", {0, -63}}});
  ExpectAt(run, 19, {{"y", 57}, {"vel", {0, -7}}});
  ExpectAt(run, 24, {{"y", 57}, {"vel", {0, 13}}});
  ExpectAt(run, 25, {{"y", 58}, {"vel", {0, 17}}});
}

TEST(RuleTraces, LargeBallDriftsItsJumpOffsetAndJumpsSeventyNinePixelsHigh) {
  const SimRun run = RunLevel("jump_large.json", ". 20\nU\n. 25\n", 43);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 0, {{"form", 1}, {"mass", {38, 3}}, {"vel", {0, 3}}, {"jo", -5}});
  // Landing at 27 gives -13, the offset is reset and drifts again.
  ExpectAt(run, 9, {{"y", 104}, {"vel", {0, -13}}, {"jo", -5}, {"grounded", true}});
  ExpectAt(run, 20, {{"y", 104}, {"vel", {0, 10}}, {"jo", -5}, {"grounded", true}});
  ExpectAt(run, 21, {{"y", 104}, {"vel", {0, -72}}, {"jo", -5}});
  ExpectAt(run, 22, {{"y", 97}, {"vel", {0, -69}}, {"jo", -10}});
  ExpectAt(run, 42, {{"y", 25}, {"vel", {0, -9}}});
  ExpectAt(run, 43, {{"y", 25}, {"vel", {0, -6}}});
}

TEST(RuleTraces, RubberWithUpHeldAddsTenToEveryJump) {
  const SimRun run = RunLevel("jump_rubber.json", ". 3\nU 45\n", 45);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Landing without up keeps the rubber flag for later.
  ExpectAt(run, 3, {{"y", 108}, {"vel", {0, 10}}, {"jo", 0}, {"rflag", true}});
  ExpectAt(run, 4, {{"y", 108}, {"vel", {0, -77}}, {"jo", -10}, {"rflag", false}});
  ExpectAt(run, 21, {{"y", 40}, {"vel", {0, -9}}});
  ExpectAt(run, 43, {{"y", 105}, {"vel", {0, 79}}});
  // 79 lands, -39 is overwritten by the jump at -67 - 20.
  ExpectAt(run, 44, {{"y", 108}, {"vel", {0, -87}}, {"jo", -20}, {"rflag", false}});
  ExpectAt(run, 45, {{"y", 100}, {"vel", {0, -83}}});
}

TEST(RuleTraces, CeilingHitHalvesTheSpeedDownwardAndGravityAdds) {
  const SimRun run = RunLevel("ceiling.json", ". 3\nU\n. 12\n", 16);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 8, {{"y", 14}, {"vel", {0, -51}}});
  // Two pixels up to y 12, the third pass hits: 51 / 2 = 25, no pass left, then + 4.
  ExpectAt(run, 9, {{"y", 12}, {"vel", {0, 29}}, {"grounded", false}});
  ExpectAt(run, 10, {{"y", 14}, {"vel", {0, 33}}});
  ExpectAt(run, 16, {{"y", 36}, {"vel", {0, -26}}, {"grounded", true}});
}

TEST(RuleTraces, SlopeIsClimbedOnePixelUpForEachPixelAcross) {
  const SimRun run = RunLevel("ramp.json", "R 16\n", 16);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 9, {{"x", 23}, {"y", 96}, {"vel", {54, 10}}});
  // Four pixels along the floor, then the foot of the ramp: one climb.
  ExpectAt(run, 10, {{"x", 28}, {"y", 95}, {"vel", {50, 10}}});
  ExpectAt(run, 11, {{"x", 32}, {"y", 91}, {"vel", {46, 10}}, {"grounded", true}});
  ExpectAt(run, 14, {{"x", 46}, {"y", 77}, {"vel", {54, 10}}});
  ExpectAt(run, 16, {{"x", 55}, {"y", 68}, {"vel", {46, 10}}});
}

TEST(RuleTraces, LargeBallFloatsUpAndSurfacesAtHalfSpeed) {
  const SimRun run = RunLevel("pool_large.json", "", 38);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 0, {{"y", 72}, {"vel", {0, -2}}, {"mass", {-30, -2}}});
  ExpectAt(run, 5, {{"y", 71}, {"vel", {0, -12}}});
  // Buoyancy stops adding at -30.
  ExpectAt(run, 15, {{"y", 54}, {"vel", {0, -30}}});
  ExpectAt(run, 23, {{"y", 30}, {"vel", {0, -30}}});
  // The third pass reaches the dry row: -30 >> 1 = -15, then buoyancy -2.
  ExpectAt(run, 24, {{"y", 27}, {"vel", {0, -17}}, {"mass", {-30, -2}}});
  ExpectAt(run, 25, {{"y", 26}, {"vel", {0, -14}}, {"mass", {38, 3}}});
  ExpectAt(run, 38, {{"y", 30}, {"vel", {0, 20}}, {"mass", {-30, -2}}});
}

TEST(RuleTraces, SmallBallSinksAtFortyTwoInWater) {
  const SimRun run = RunLevel("pool_small.json", "", 17);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 0, {{"y", 36}, {"vel", {0, 6}}, {"mass", {42, 6}}});
  ExpectAt(run, 7, {{"y", 50}, {"vel", {0, 42}}});
  ExpectAt(run, 8, {{"y", 54}, {"vel", {0, 42}}});
  ExpectAt(run, 16, {{"y", 84}, {"vel", {0, -21}}, {"grounded", true}});
}

TEST(RuleTraces, RestoredBonusesRunOutAndTheirEffectsEnd) {
  const SimRun run = test::RunSim({"--level", test::DataFile("bonus.json"), "--save",
                                   test::DataFile("bonus_save.json"), "--steps", "11"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The snapshot's score, not the record's; gravity inverted, offset held at +80.
  ExpectAt(run, 0,
           {{"y", 36},
            {"score", 900},
            {"speed", 2},
            {"gtime", 2},
            {"jtime", 2},
            {"gbonus", true},
            {"mass", {-80, -4}},
            {"jo", 80},
            {"vel", {0, -10}},
            {"grounded", true}});
  ExpectAt(run, 1,
           {{"y", 35},
            {"speed", 1},
            {"gtime", 1},
            {"jtime", 1},
            {"vel", {0, -14}},
            {"grounded", false}});
  ExpectAt(run, 2,
           {{"y", 34},
            {"speed", nullptr},
            {"gtime", nullptr},
            {"jtime", nullptr},
            {"gbonus", false},
            {"mass", {80, 4}},
            {"vel", {0, -10}},
            {"jo", 80}});
  // The offset survives until the next landing, which resets it.
  ExpectAt(run, 10, {{"y", 36}, {"vel", {0, 22}}, {"jo", 80}});
  ExpectAt(run, 11, {{"y", 36}, {"vel", {0, -11}}, {"jo", 0}, {"grounded", true}});
}

TEST(RuleTraces, InflatorGrowsTheBallInTheNextStepWhereItFits) {
  const SimRun run = RunLevel("grow.json", "", 16);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 14, {{"y", 36}, {"vel", {0, 60}}, {"change", nullptr}});
  ExpectAt(run, 15, {{"y", 36}, {"vel", {0, -30}}, {"change", 1}, {"form", 0}});
  // Up 2 and 3 still reach the inflator; up 4 fits. Then three pixels up, large gravity.
  ExpectAt(run, 16,
           {{"y", 29},
            {"form", 1},
            {"vel", {0, -27}},
            {"jo", -5},
            {"change", nullptr},
            {"mass", {38, 3}}});
}

TEST(RuleTraces, NoRoomToGrowLeavesTheBallSmallWhereItIs) {
  const SimRun run = RunLevel("corridor.json", "R 17\n", 17);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 15, {{"x", 63}, {"vel", {50, 10}}, {"cflag", true}});
  // The inflator blocks with the corner flag set and no way round: 46 turns to -23 and
  // the remaining three passes roll back.
  ExpectAt(run, 16, {{"x", 60}, {"y", 12}, {"vel", {-23, 10}}, {"change", 1}, {"form", 0}});
  ExpectAt(run, 17, {{"x", 59}, {"y", 12}, {"vel", {-17, 10}}, {"change", nullptr}, {"form", 0}});
}

TEST(RuleTraces, DeflatorShrinksTheBallKeepingItsCentreHeight) {
  const SimRun run = RunLevel("shrink.json", "", 22);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 12, {{"y", 18}, {"vel", {0, 38}}, {"form", 1}});
  ExpectAt(run, 21, {{"y", 44}, {"vel", {0, -19}}, {"change", 0}, {"form", 1}});
  ExpectAt(run, 22,
           {{"y", 45}, {"vel", {0, -15}}, {"change", nullptr}, {"form", 0}, {"mass", {80, 4}}});
}

TEST(RuleTraces, MovingSpikeTurnsAtBothEndsOfItsPatrol) {
  const SimRun run = RunLevel("spike_patrol.json", "", 12);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 0, {{"spikes", {{0, 2, 0, 2}}}});
  ExpectAt(run, 5, {{"spikes", {{0, 12, 0, -2}}}});
  ExpectAt(run, 6, {{"spikes", {{0, 10, 0, -2}}}});
  ExpectAt(run, 11, {{"spikes", {{0, 0, 0, 2}}}});
  ExpectAt(run, 12, {{"spikes", {{0, 2, 0, 2}}}});
}

TEST(RuleTraces, DeathsRevivalsAtTheRevivalPointAndGameOver) {
  const SimRun run = RunLevel("spikes.json", "", 124);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 9,
           {{"y", 14},
            {"score", 200},
            {"revival", {1, 2, 0}},
            {"got", {json::array(), json::array(), {11}}}});
  ExpectAt(run, 14, {{"y", 36}, {"dead", false}, {"life", 3}});
  ExpectAt(run, 15, {{"y", 36}, {"dead", true}, {"life", 2}, {"countdown", 29}});
  ExpectAt(run, 43, {{"dead", true}, {"countdown", 1}, {"y", 36}});
  ExpectAt(run, 44,
           {{"x", 12},
            {"y", 24},
            {"dead", false},
            {"countdown", nullptr},
            {"vel", {0, 0}},
            {"life", 2}});
  ExpectAt(run, 54, {{"y", 36}, {"dead", true}, {"life", 1}, {"countdown", 29}});
  ExpectAt(run, 83, {{"y", 24}, {"dead", false}, {"life", 1}});
  ExpectAt(run, 93, {{"dead", true}, {"life", 0}, {"countdown", 29}});
  ExpectAt(run, 121, {{"dead", true}, {"countdown", 1}, {"over", nullptr}});
  ExpectAt(run, 122, {{"dead", true}, {"countdown", nullptr}, {"over", false}, {"y", 36}});
  ExpectAt(run, 124, {{"over", false}, {"score", 200}});
}

TEST(RuleTraces, RevivalWithoutRevivalPointIsAtTheStartCell) {
  const SimRun run = RunLevel("spikes_no_revival.json", "", 45);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 15, {{"dead", true}, {"life", 2}, {"revival", nullptr}});
  ExpectAt(run, 44, {{"x", 12}, {"y", 0}, {"vel", {0, 0}}, {"dead", false}, {"form", 0}});
  ExpectAt(run, 45, {{"y", 0}, {"vel", {0, 4}}});
}

TEST(RuleTraces, LastRingOpensTheExitInTheSameStepAndTheExitEndsTheLevel) {
  const SimRun run = RunLevel("exit.json", "R 26\n", 26);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectAt(run, 9, {{"x", 23}, {"rings", nullptr}, {"exit", false}});
  ExpectAt(run, 10,
           {{"x", 28},
            {"rings", 1},
            {"score", 500},
            {"exit", true},
            {"got", {{12}, json::array(), json::array()}}});
  ExpectAt(run, 23, {{"x", 87}, {"over", nullptr}});
  ExpectAt(run, 24, {{"x", 92}, {"score", 5500}, {"over", true}});
  // A finished ball is no longer moved.
  ExpectAt(run, 26, {{"x", 92}, {"score", 5500}, {"over", true}});
}

TEST(RuleTraces, RestoredFullRingCountOpensTheExitInTheFirstPass) {
  // The same level continued from a snapshot: the ring count set by the set-up triggers
  // the exit rule, which opens the exit in the pass that follows the set-up. A count
  // below the total leaves it closed.
  test::TempFolder folder;
  const std::string snapshot =
      R"({"level":1,"score":0,"data":{"ballForm":0,"life":3,"score":500,"ballPositionX":0,)"
      R"("ballPositionY":24,"ballSpeedX":0,"ballSpeedY":0,"gravityBonusRemain":0,)"
      R"("jumpBonusRemain":0,"speedBonusRemain":0,"collectedRing":RINGS,)"
      R"("hasRespawnData":false,"checkpointRespawnCellX":0,"checkpointRespawnCellY":0,)"
      R"("checkPointRespawnBallForm":0,"lifeCollecteds":[],"ringCollecteds":[12],)"
      R"("checkPointCollecteds":[],"moveSpikeDatas":[],"valid":true}})";
  for (const int rings : {0, 1}) {
    std::string text = snapshot;
    text.replace(text.find("RINGS"), 5, std::to_string(rings));
    const std::string save = folder.Write("save_" + std::to_string(rings) + ".json", text);
    const SimRun run =
        test::RunSim({"--level", test::DataFile("exit.json"), "--save", save, "--steps", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    SCOPED_TRACE("restored ring count " + std::to_string(rings));
    ExpectAt(run, 0, {{"rings", rings}, {"exit", rings == 1}});
    ExpectAt(run, 1, {{"rings", rings}, {"exit", rings == 1}});
  }
}

}  // namespace
}  // namespace kolo
