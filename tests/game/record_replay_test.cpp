// A headless game recorded with --record, replayed through kolo-sim: the ball ends where
// the game saved it. And the record file's reader with its faults.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "game_options.hpp"
#include "level/level_file.hpp"
#include "level/playable_level.hpp"
#include "level/saved_game/save_data_json.hpp"
#include "replay_file.hpp"
#include "store/preference_store.hpp"
#include "store/temp_folder.hpp"
#include "support/level_fixture.hpp"

namespace kolo::app {
namespace {

using sim::ReplayFile;

/// Runs `command` with its standard output to `out`; its exit status.
int RunCommand(const std::string& command, const std::filesystem::path& out) {
  // The shell runs the command, so a caller can put a variable such as KOLO_DATA_DIR= in front of
  // it. Error output joins standard output in the one file, which is why tests can read a
  // refusal's message from `out`.
  const int status = std::system((command + " > " + out.string() + " 2>&1").c_str());
  // A shell that did not exit by itself has no exit status. The -1 returned then lies outside the
  // 0 to 255 a real status can take, so it fails a check for 0 as well as one for 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The last line of `text` without its newlines; empty when the text is empty or holds nothing but
// newlines. For "a\nb\n" `end` is 2 and `start` is 1, so one character is taken from index 2: "b".
std::string LastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', end);
  // With one line alone `start` is npos, and the unsigned subtraction wraps round to the right
  // length: for "ab\n" `end` is 1 and 1 - npos is 2, both letters.
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

// Joins three views of one run: the record the game wrote, the snapshot it saved on leaving the
// level, and the trace kolo-sim prints when it replays the record. The steps are ASSERTs where a
// later one needs their files.
TEST(RecordReplay, KoloSimReplaysARecordedGameToWhereTheGameSavedIt) {
  test::TempFolder folder;
  const auto keys = folder.path() / "keys.txt";
  // New game; once the level runs: right, a jump, right again, then back to the menu,
  // which saves the snapshot.
  test::WriteText(keys,
                  "5 down Return\n6 up Return\n70 down Right\n130 up Right\n140 down Up\n"
                  "150 up Up\n160 down Right\n200 down Up\n204 up Up\n220 up Right\n"
                  "230 down Escape\n231 up Escape\n");
  const auto record = folder.path() / "run.txt";
  const auto data = folder.path() / "data";
  const std::string bin = KOLO_BINARY_DIR;
  // 240 frames outlast the last key event, at frame 231, so Escape has been handled and the
  // snapshot saved before the game ends.
  ASSERT_EQ(
      RunCommand(bin + "/app/kolo --headless --frames 240 --no-ads --no-analytics --data-dir " +
                     data.string() + " --keys " + keys.string() + " --record " + record.string(),
                 folder.path() / "kolo.txt"),
      0)
      << test::ReadText(folder.path() / "kolo.txt");
  const std::string recorded = test::ReadText(record);
  // rfind with position 0 can match nowhere but at the start, so this is a starts-with check.
  ASSERT_EQ(recorded.rfind(std::string(ReplayFile::kMagic) + "\n# level ", 0), 0u) << recorded;
  // The save is named without a folder. ReplayFile::Parse looks for it beside the record, so the
  // two files can be moved together.
  EXPECT_NE(recorded.find("\n# save run.txt.save.json\n"), std::string::npos);
  // Right is held from frame 160 to 220 and Up from 200 to 204, so this line comes from the second
  // jump. During the first, from 140 to 150, Right is up.
  EXPECT_NE(recorded.find("\nUR\n"), std::string::npos) << "the jump while rolling";

  PreferenceStore store(data);
  // Opened after the game's process has ended, on the same data folder, so it reads what the game
  // left there.
  std::optional<KoloSaveData> saved = SaveDataFromJson(store.GetString("SAVE_KEY"));
  ASSERT_TRUE(saved && saved->data && saved->data->valid);

  std::string error;
  // The record's own path goes in with the text because relative names in the header are resolved
  // against its folder.
  std::optional<ReplayFile> replay = ReplayFile::Parse(recorded, record, error);
  ASSERT_TRUE(replay) << error;
  const auto trace = folder.path() / "trace.jsonl";
  // kolo-sim never touches a data folder, even one the environment names.
  const auto simData = folder.path() / "sim-data";
  // The variable is set for this one command. The test itself never creates `simData`, so finding
  // the folder afterwards would mean the tool had made it.
  ASSERT_EQ(RunCommand("KOLO_DATA_DIR=" + simData.string() + " " + bin + "/app/kolo-sim --replay " +
                           record.string(),
                       trace),
            0)
      << test::ReadText(trace);
  EXPECT_FALSE(std::filesystem::exists(simData));
  // Nor does kolo-level.
  EXPECT_EQ(RunCommand("KOLO_DATA_DIR=" + simData.string() + " " + bin + "/app/kolo-level check " +
                           replay->levelPath.string(),
                       folder.path() / "check.txt"),
            0)
      << test::ReadText(folder.path() / "check.txt");
  EXPECT_FALSE(std::filesystem::exists(simData));
  // The trace holds one JSON object a line, and the last is the state after the final step. Error
  // output goes to the same file, so a message printed at the very end would break this parse.
  const nlohmann::json last = nlohmann::json::parse(LastLine(test::ReadText(trace)));
  EXPECT_EQ(last["step"], replay->script.totalSteps());
  // Two frames make one step. The level runs about a second after Return at frame 5, which leaves
  // some 160 frames until Escape at 230. The bound is loose, but it catches a record that stopped
  // early.
  EXPECT_GT(replay->script.totalSteps(), 60u);  // about 80: 30 steps a second
  const GameSaveData& ball = *saved->data;
  // Compared without tolerance: a replay that drifts by a single unit from the game's own run must
  // fail here.
  EXPECT_EQ(last["x"], ball.ballPositionX);
  EXPECT_EQ(last["y"], ball.ballPositionY);
  EXPECT_EQ(last["vel"][0], ball.ballSpeedX);
  EXPECT_EQ(last["vel"][1], ball.ballSpeedY);
  EXPECT_EQ(last["life"], ball.life);
  EXPECT_EQ(last["score"], ball.score);
  EXPECT_EQ(last["form"], static_cast<int>(ball.ballForm));
  // Without this, a game and a replay that both left the ball standing would agree on all the
  // values above.
  EXPECT_GT(ball.ballPositionX, 24) << "the ball has moved";

  // The same record also plays back in kolo itself, on a scratch folder: the player's
  // own data folder is left as it was.
  const std::string before = test::ReadText(data / "preferences.json");
  // `before` was read after the recorded game had saved, so it holds that game's snapshot. The
  // replay below gets the same data folder and so has the chance to overwrite it.
  const auto shot = folder.path() / "replay.png";
  EXPECT_EQ(RunCommand(bin + "/app/kolo --headless --frames 200 --no-analytics --data-dir " +
                           data.string() + " --replay " + record.string() + " --screenshot " +
                           shot.string(),
                       folder.path() / "replay.txt"),
            0)
      << test::ReadText(folder.path() / "replay.txt");
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(test::ReadText(data / "preferences.json"), before);
}

TEST(RecordReplay, TheOptionsRefuseWhatCannotWork) {
  // clang-format off
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--record", "a.txt", "--replay", "b.txt"}, "--record and --replay go one at a time"},
      {{"--record="},                              "--record needs a file"},
      {{"--replay", "a", "--replay", "b"},         "--replay given twice"},
      {{"--assets="},                              "--assets needs a folder"},
  };
  // clang-format on
  for (const auto& [args, message] : cases) {
    // A refusal is an empty result with the reason in `error`. The EXPECTs let the remaining cases
    // run after one fails.
    std::string error;
    EXPECT_FALSE(GameOptions::Parse(args, error)) << message;
    EXPECT_EQ(error, message);
  }
  std::string error;
  // Covers both spellings of a value: joined by '=' and as the next argument.
  auto options = GameOptions::Parse({"--record=r.txt", "--assets", "a"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->recordPath, "r.txt");
  EXPECT_EQ(options->assetsDir, "a");
}

TEST(RecordReplay, ARecordNamingALevelTheGameDoesNotPlayIsStatusTwoAndOneLine) {
  test::TempFolder folder;
  const auto level = folder.path() / "crowded.json";
  // One ring over the limit: 8192 + 1 gives the 8193 in the message below. Rings alone are enough,
  // since the limit counts them together with the other kinds it lists.
  test::WriteText(level, FormatLevelDataConfig(test::LevelWithRings(kMaxLevelEntities + 1)));
  const auto record = folder.path() / "run.txt";
  // The record itself is well formed ("R 30" is Right held for 30 steps), so the level is the one
  // thing left to refuse.
  test::WriteText(record, std::string(ReplayFile::kMagic) + "\n# level " + level.string() +
                              "\n# save none\nR 30\n");
  const auto out = folder.path() / "out.txt";
  EXPECT_EQ(RunCommand(std::string(KOLO_BINARY_DIR) + "/app/kolo --headless --frames 10 --replay " +
                           record.string(),
                       out),
            2);
  // The whole output is compared, so a further log line would fail the test as surely as a wrong
  // message.
  EXPECT_EQ(test::ReadText(out),
            "kolo: " + level.string() +
                ": 8193 rings, revival points, life pickups and moving "
                "spikes, more than the 8192 a level the game plays may hold\n");
}

TEST(RecordReplay, ABadRecordOrAnUnwritablePathIsStatusTwoAndOneLine) {
  test::TempFolder folder;
  const std::string bin = KOLO_BINARY_DIR;
  const auto out = folder.path() / "out.txt";
  test::WriteText(folder.path() / "bad.txt", "not a record\n");
  EXPECT_EQ(RunCommand(bin + "/app/kolo --headless --frames 2 --replay " +
                           (folder.path() / "bad.txt").string(),
                       out),
            2);
  EXPECT_NE(test::ReadText(out).find("record line 1: expected \"# kolo record 1\""),
            std::string::npos)
      << test::ReadText(out);
  EXPECT_EQ(RunCommand(bin + "/app/kolo-sim --replay " + (folder.path() / "bad.txt").string(), out),
            2);
  // The folders "no/such" are never made, so the recorder cannot create its file. The game must
  // report this and stop with status 2 instead of playing on unrecorded.
  EXPECT_EQ(RunCommand(bin + "/app/kolo --headless --frames 2 --data-dir " +
                           (folder.path() / "d").string() + " --record " +
                           (folder.path() / "no" / "such" / "r.txt").string(),
                       out),
            2);
  EXPECT_EQ(test::ReadText(out), "kolo: --record \"" +
                                     (folder.path() / "no" / "such" / "r.txt").string() +
                                     "\": cannot create a temporary file beside it: No such "
                                     "file or directory\n");
}

struct BadRecord {
  const char* text;
  const char* error;
};

TEST(ReplayFileReader, RefusesABadRecordWithOneLine) {
  // clang-format off
  const BadRecord cases[] = {
      {"",                                              "record line 1: the file is empty"},
      {"R\n",                                           "record line 1: expected \"# kolo record 1\", got \"R\""},
      {"# kolo record 1\n# save none\nR\n",             "the record's header names no level (\"# level FILE\", \"# save FILE|none\")"},
      {"# kolo record 1\n# level l.json\nR\n",          "the record's header names no save (\"# level FILE\", \"# save FILE|none\")"},
      {"# kolo record 1\n# level l.json\n# save none\nR\nRX\n",
       "record line 5: unknown key 'X' in \"RX\" (keys are U, D, L, R; '.' or '-' for none)"},
  };
  // clang-format on
  for (const BadRecord& c : cases) {
    std::string error;
    EXPECT_FALSE(ReplayFile::Parse(c.text, "/r/run.txt", error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ReplayFileReader, ReadsTheHeaderStepsAndWhereTheRevivesCame) {
  std::string error;
  std::optional<ReplayFile> replay = ReplayFile::Parse(
      "# kolo record 1\r\n# level /abs/level_2.json\n# save run.txt.save.json\n"
      "R\nUR\n. 3\n# revive\n# revive\nL\n# revive\n",
      "/records/run.txt", error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->levelPath, "/abs/level_2.json");
  EXPECT_EQ(replay->savePath, std::filesystem::path("/records/run.txt.save.json"));
  // "R" and "UR" are one step each, ". 3" is three and "L" is one: 6 in all.
  EXPECT_EQ(replay->script.totalSteps(), 6u);
  // A revive is stored as the number of steps before it: two after 1 + 1 + 3 = 5 steps, one after
  // the sixth. Two at the same step are both kept.
  EXPECT_EQ(replay->revives, (std::vector<std::uint64_t>{5, 5, 6}));
  sim::InputScript::Cursor cursor(replay->script);
  // The fields of HeldKeys run up, down, left, right.
  EXPECT_EQ(cursor.Next(), (sim::HeldKeys{false, false, false, true}));
  EXPECT_EQ(cursor.Next(), (sim::HeldKeys{true, false, false, true}));

  // The header's lines may come in either order, "none" leaves the save path empty, and a record
  // without steps is still valid.
  replay =
      ReplayFile::Parse("# kolo record 1\n# save none\n# level rel/l.json\n", "/x/r.txt", error);
  ASSERT_TRUE(replay) << error;
  EXPECT_FALSE(replay->savePath);
  EXPECT_EQ(replay->levelPath, "/x/rel/l.json");
  EXPECT_EQ(replay->script.totalSteps(), 0u);
}

TEST(ReplayFileReader, StepLinesReadBackAsTheKeysWritten) {
  // The 16 values cover all combinations of the four keys. For example 9 is 1 + 8, up and right.
  // At 0 no key is held, and the line must still read back as one step, or the replay would lose
  // its idle time.
  for (int bits = 0; bits < 16; ++bits) {
    const sim::HeldKeys keys{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
    std::string error;
    std::optional<sim::InputScript> script =
        sim::InputScript::Parse(ReplayFile::StepLine(keys), error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->totalSteps(), 1u);
    EXPECT_EQ(sim::InputScript::Cursor(*script).Next(), keys) << ReplayFile::StepLine(keys);
  }
}

}  // namespace
}  // namespace kolo::app
