// kolo --level: one level file played at once, headless, on a scratch data folder; the
// run ends when the level is passed, lost or left, with one result line.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "level/level_file.hpp"
#include "level/playable_level.hpp"
#include "store/preference_store.hpp"
#include "store/temp_folder.hpp"
#include "support/level_fixture.hpp"

namespace kolo::app {
namespace {

namespace fs = std::filesystem;

// One ring on the way to the exit (tests/sim/data/exit.txt): rolling right passes it.
constexpr const char* kRingAndExit =
    R"({"value":{"level":3,"mStartCol":0,"mStartRow":2,"mStartBallSize":12,"mExitPosX":8,)"
    R"("mExitPosY":2,"mTotalNumRings":1,"mTileMapWidth":9,"mTileMapHeight":4,"tileMap":[)"
    R"(0,0,0,0,0,0,0,0,0,0,0,0,13,0,0,0,0,0,0,0,0,14,0,0,0,0,9,1,1,1,1,1,1,1,1,1]}})";
// The ball drops onto a floor spike and comes back at the start, three times.
constexpr const char* kSpikeUnderTheStart =
    R"({"value":{"level":2,"mStartCol":1,"mStartRow":0,"mStartBallSize":12,"mExitPosX":4,)"
    R"("mExitPosY":0,"mTotalNumRings":1,"mTileMapWidth":5,"mTileMapHeight":6,"tileMap":[)"
    R"(0,0,0,0,9,0,0,0,0,0,0,0,0,0,0,0,0,0,13,0,0,3,0,14,0,1,1,1,1,1]}})";

/// Every file under `folder` with its contents.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[fs::relative(entry.path(), folder).string()] =
        entry.is_regular_file() ? test::ReadText(entry.path()) : "(folder)";
  return files;
}

struct KoloRun {
  int status = -1;
  std::string out;
  std::string err;
};

/// A player's data folder with a saved game and a high score, and a temporary folder
/// that must be left empty: the trial's scratch folder goes there and must go again.
class LevelTrialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(_data);
    fs::create_directories(_tmp);
    PreferenceStore store(_data);
    store.SetString("SAVE_KEY", R"({"level":7,"score":1234})");
    store.SetString("HIGH_SCORE_KEY", R"([{"score":999,"level":4,"time":0}])");
    store.Flush();
    _before = Contents(_data);
  }

  KoloRun Kolo(const std::string& args, const std::string& keys) {
    const fs::path keyFile = _folder.path() / "keys.txt";
    test::WriteText(keyFile, keys);
    const fs::path out = _folder.path() / "out.txt";
    const fs::path err = _folder.path() / "err.txt";
    const std::string command = "TMPDIR=" + _tmp.string() + " timeout 60 " + KOLO_BINARY_DIR +
                                "/app/kolo --headless --no-analytics --data-dir " + _data.string() +
                                " --keys " + keyFile.string() + " " + args + " > " + out.string() +
                                " 2> " + err.string();
    const int status = std::system(command.c_str());
    KoloRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = test::ReadText(out);
    run.err = test::ReadText(err);
    return run;
  }

  std::string Level(const char* text) {
    const fs::path file = _folder.path() / "level_trial.json";
    test::WriteText(file, text);
    return file.string();
  }

  void ExpectNothingTouched() {
    EXPECT_EQ(Contents(_data), _before) << "the player's data folder changed";
    EXPECT_TRUE(fs::is_empty(_tmp)) << "the scratch folder was left behind";
  }

  test::TempFolder _folder;
  fs::path _data = _folder.path() / "data";
  fs::path _tmp = _folder.path() / "tmp";
  std::map<std::string, std::string> _before;
};

struct TrialCase {
  const char* name;
  const char* level;
  const char* keys;
  int frames;
  /// The result line after the file's name and ": ".
  const char* result;
};

TEST_F(LevelTrialTest, EachEndGivesItsLineAndLeavesThePlayersDataAlone) {
  // clang-format off
  const TrialCase cases[] = {
      // Steps from frame 61 on, one every second frame (tools/keys_from_script.py).
      {"passed", kRingAndExit, "1 down Right\n", 400,
       R"(passed after \d+ steps \(\d+\.\d s\): 1 of 1 rings, 0 deaths, score 5500)"},
      // Three deaths with a second between them: lost before the frames run out.
      {"lost", kSpikeUnderTheStart, "", 900,
       R"(lost after \d+ steps \(\d+\.\d s\): 0 of 1 rings, 3 deaths, score 0)"},
      // Back before frame 100, in which the 20th step would have run.
      {"left", kRingAndExit, "1 down Left\n100 down Escape\n101 up Escape\n", 400,
       R"(left after 19 steps \(0\.6 s\): 0 of 1 rings, 0 deaths, score 0)"},
      {"unfinished", kRingAndExit, "", 120,
       R"(unfinished after 30 steps \(1\.0 s\): 0 of 1 rings, 0 deaths, score 0)"},
  };
  // clang-format on
  for (const TrialCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string level = Level(c.level);
    const KoloRun run =
        Kolo("--no-ads --frames " + std::to_string(c.frames) + " --level " + level, c.keys);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::regex line(
        std::regex_replace(level, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") + ": " +
        c.result + "\n");
    EXPECT_TRUE(std::regex_match(run.out, line)) << run.out;
    ExpectNothingTouched();
  }
}

TEST_F(LevelTrialTest, AnEndStopsTheRunASecondLaterAndNoReviveIsOffered) {
  // With cards on, the game would ask whether to watch one for a revive: the trial ends.
  const KoloRun run = Kolo("--frames 100000 --level " + Level(kSpikeUnderTheStart), "");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(": lost after "), std::string::npos) << run.out;
  ExpectNothingTouched();
}

TEST_F(LevelTrialTest, ARecordedTrialNamesTheLevelFileAndKoloSimPassesIt) {
  const std::string level = Level(kRingAndExit);
  const fs::path record = _folder.path() / "run.txt";
  const KoloRun run = Kolo(
      "--no-ads --frames 400 --level " + level + " --record " + record.string(), "1 down Right\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string recorded = test::ReadText(record);
  EXPECT_NE(recorded.find("\n# level " + level + "\n"), std::string::npos) << recorded;
  const fs::path trace = _folder.path() / "trace.jsonl";
  ASSERT_EQ(std::system((std::string(KOLO_BINARY_DIR) + "/app/kolo-sim --replay " +
                         record.string() + " > " + trace.string())
                            .c_str()),
            0);
  const std::string steps = test::ReadText(trace);
  const std::size_t passed = steps.find("\"over\":true");
  ASSERT_NE(passed, std::string::npos) << "kolo-sim does not pass the recorded trial";
  // The trial's step count is the step on which kolo-sim passes the level.
  const std::size_t stepAt = steps.rfind("{\"step\":", passed);
  const std::string step = steps.substr(stepAt + 8, steps.find(',', stepAt) - stepAt - 8);
  EXPECT_NE(run.out.find(": passed after " + step + " steps "), std::string::npos)
      << run.out << " vs step " << step;
  ExpectNothingTouched();
}

TEST_F(LevelTrialTest, ATiledMapIsReadAsImportReadsItAndItsRecordNamesTheLevelItBecame) {
  const fs::path map = _folder.path() / "maps" / "trial.tmj";
  const std::string exportLevel = std::string(KOLO_BINARY_DIR) + "/app/kolo-level export-tiled ";
  ASSERT_EQ(std::system((exportLevel + Level(kRingAndExit) + " -o " + map.string()).c_str()), 0);
  const fs::path record = _folder.path() / "run.txt";
  const KoloRun run =
      Kolo("--no-ads --frames 400 --level " + map.string() + " --record " + record.string(),
           "1 down Right\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind(map.string() + ": passed after ", 0), 0u) << run.out;
  // kolo-sim cannot read a map: the record names the level written beside it.
  const fs::path written = _folder.path() / "run.txt.level.json";
  EXPECT_NE(test::ReadText(record).find("\n# level " + written.string() + "\n"), std::string::npos);
  const fs::path trace = _folder.path() / "trace.jsonl";
  ASSERT_EQ(std::system((std::string(KOLO_BINARY_DIR) + "/app/kolo-sim --replay " +
                         record.string() + " > " + trace.string())
                            .c_str()),
            0);
  EXPECT_NE(test::ReadText(trace).find("\"over\":true"), std::string::npos);
  ExpectNothingTouched();

  // A ring's top half without its bottom breaks a rule: import would not write the level,
  // and the game does not play it.
  std::string lone = kRingAndExit;
  lone.replace(lone.find(",14,"), 4, ",0,");
  ASSERT_EQ(
      std::system(
          (exportLevel + Level(lone.c_str()) + " -o " + map.string() + " > /dev/null").c_str()),
      0);
  const KoloRun broken = Kolo("--frames 10 --level " + map.string(), "");
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.err.find("kolo: " + map.string() + ": cell (3, 1): small upright ring"),
            std::string::npos)
      << broken.err;
  EXPECT_TRUE(broken.out.empty());
  ExpectNothingTouched();
}

TEST_F(LevelTrialTest, AMapNamedForItsLevelPlaysWithoutANameWarning) {
  // A map is named level_N.tmj as a level is level_N.json; any other name is a warning.
  const std::string exportLevel = std::string(KOLO_BINARY_DIR) + "/app/kolo-level export-tiled ";
  const std::string warned = "is not checked against it";
  for (const char* name : {"level_3.tmj", "cave.tmj"}) {
    SCOPED_TRACE(name);
    const fs::path map = _folder.path() / "maps" / name;
    ASSERT_EQ(std::system((exportLevel + Level(kRingAndExit) + " -o " + map.string()).c_str()), 0);
    const KoloRun run = Kolo("--no-ads --frames 400 --level " + map.string(), "1 down Right\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind(map.string() + ": passed after ", 0), 0u) << run.out;
    if (std::string(name) == "cave.tmj") {
      EXPECT_NE(run.err.find("kolo: warning: " + map.string() +
                             ": the file name cave.tmj is not level_N.tmj, so level 3 " + warned),
                std::string::npos)
          << run.err;
    } else {
      EXPECT_EQ(run.err.find(warned), std::string::npos) << run.err;
    }
  }
  ExpectNothingTouched();
}

TEST_F(LevelTrialTest, ALevelThatCannotBePlayedIsOneLineAndStatusTwo) {
  const KoloRun missing =
      Kolo("--frames 10 --level " + (_folder.path() / "none.json").string(), "");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "kolo: --level \"" + (_folder.path() / "none.json").string() + "\": no such file\n");
  const std::string broken = Level(R"({"value":{"level":1}})");
  const KoloRun bad = Kolo("--frames 10 --level " + broken, "");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err.rfind("kolo: " + broken + ":", 0), 0u) << bad.err;
  EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
  EXPECT_TRUE(bad.out.empty());
  // One entity more than the game keeps views of: refused before anything is built.
  const std::string crowded =
      Level(FormatLevelDataConfig(test::LevelWithRings(kMaxLevelEntities + 1)).c_str());
  const KoloRun tooMany = Kolo("--frames 10 --level " + crowded, "");
  EXPECT_EQ(tooMany.status, 2);
  EXPECT_EQ(tooMany.err, "kolo: " + crowded +
                             ": 8193 rings, revival points, life pickups and moving spikes, more "
                             "than the 8192 a level the game plays may hold\n");
  const std::string full =
      Level(FormatLevelDataConfig(test::LevelWithRings(kMaxLevelEntities)).c_str());
  EXPECT_EQ(Kolo("--frames 10 --level " + full, "").status, 0) << "as many as it holds";
  ExpectNothingTouched();
}

}  // namespace
}  // namespace kolo::app
