// A recorded run with a revive in it: kolo-sim --replay revives where the game did and
// ends with the ball where the game saved it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "flow/game_controller.hpp"
#include "flow/game_entry.hpp"
#include "handset_fixture.hpp"
#include "level/saved_game/save_data_json.hpp"
#include "replay_player.hpp"
#include "run_recorder.hpp"
#include "world/game_entity.hpp"

namespace kolo::test {
namespace {

// Frames to a second of the handset's time, the unit of the waits below.
constexpr int kOneSecond = 60;

TEST(RecordRevive, KoloSimRevivesWhereTheGameDid) {
  TempFolder data;
  TempFolder out;
  const auto record = out.path() / "run.txt";
  std::string error;
  {
    // The handset and the recorder live in this block, so both are gone, the recorder first,
    // before the record and the data folder are read.
    Handset h(data.path(), {.ads = true, .levels = Fixture::Spike});
    std::unique_ptr<app::RunRecorder> recorder =
        app::RunRecorder::Open(record, h.engine().config().assetsRoot, error);
    ASSERT_TRUE(recorder) << error;
    // Attached before New game, so the recorder is in place when the level starts.
    recorder->Attach(*h.parts().entry);
    h.Frames(2);
    h.Tap(SDL_SCANCODE_RETURN);  // New game
    // No key is held while the ball waits for its game over. The limit of 600 frames keeps a level
    // that never ends from hanging the test; the ASSERT below then fails.
    for (int i = 0; i < 10 * kOneSecond && !h.parts().controller->IsGameOver(); ++i)
      h.Frames(1);
    ASSERT_TRUE(h.parts().controller->ReviveQuestionShown());
    h.Tap(SDL_SCANCODE_RETURN);  // watch the card
    h.Frames(5 * kOneSecond + 10);
    ASSERT_FALSE(h.parts().controller->IsGameOver());
    h.KeyDown(SDL_SCANCODE_RIGHT);
    h.Frames(20);
    h.KeyUp(SDL_SCANCODE_RIGHT);
    ASSERT_NE(h.Ball(), nullptr);
    // Must come after the move to the right, so that the saved ball shows play from after the
    // revive.
    h.engine().Quit();  // saves the snapshot
    // The fixture's level goes with the handset: keep it beside the record.
    std::filesystem::copy_file(h.engine().config().assetsRoot / "Level" / "level_1.json",
                               out.path() / "level_1.json");
  }
  std::string recorded = ReadText(record);
  const std::size_t levelLine = recorded.find("# level ");
  ASSERT_NE(levelLine, std::string::npos);
  // Swaps the whole line, up to its newline, for a bare file name. The reader resolves it against
  // the record's folder, where the copy of the level now lies.
  recorded.replace(levelLine, recorded.find('\n', levelLine) - levelLine, "# level level_1.json");
  WriteText(record, recorded);
  // Without a recorded revive the rest would prove nothing about reviving.
  ASSERT_NE(recorded.find("\n# revive\n"), std::string::npos) << recorded;
  std::optional<KoloSaveData> saved;
  {
    PreferenceStore store(data.path());
    saved = SaveDataFromJson(store.GetString("SAVE_KEY"));
  }
  ASSERT_TRUE(saved && saved->data && saved->data->valid);

  const auto trace = out.path() / "trace.jsonl";
  const std::string command = std::string(KOLO_BINARY_DIR) + "/app/kolo-sim --replay " +
                              record.string() + " > " + trace.string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << recorded;
  const std::string text = ReadText(trace);
  const std::size_t end = text.find_last_not_of('\n');
  const std::size_t start = text.rfind('\n', end);
  // If the trace is a single line, `start` is npos and start + 1 wraps to 0, the beginning of the
  // text.
  const nlohmann::json last = nlohmann::json::parse(text.substr(start + 1, end - start));
  EXPECT_EQ(last["x"], saved->data->ballPositionX);
  EXPECT_EQ(last["y"], saved->data->ballPositionY);
  EXPECT_EQ(last["life"], saved->data->life);
  EXPECT_EQ(last["dead"], false);
  // Without the revive the replay would end lost, at the game over.
  EXPECT_TRUE(last["over"].is_null() || last["over"] == false) << last.dump();

  // Played back on the handset: the same steps, the revive without its question.
  std::unique_ptr<app::ReplayPlayer> player = app::ReplayPlayer::Load(record, error);
  ASSERT_TRUE(player) << error;
  TempFolder scratch;
  Handset h(scratch.path(), {.ads = true, .levels = Fixture::Spike});
  h.Frames(1);
  player->Begin(h.parts());
  // The simulator's last step number is how far the handset must play.
  const std::uint64_t steps = last["step"].get<std::uint64_t>();
  bool questionSeen = false;
  for (int i = 0; i < 60 * kOneSecond && player->stepsPlayed() < steps; ++i) {
    h.Frames(1);
    // Remembers the question once it has shown, as it is gone again by the end of the loop. The
    // loop taps no key, so the replay itself must take it away.
    questionSeen = questionSeen || h.parts().controller->ReviveQuestionShown();
  }
  ASSERT_EQ(player->stepsPlayed(), steps);
  EXPECT_TRUE(questionSeen) << "the game over came as recorded";
  EXPECT_FALSE(h.parts().controller->ReviveQuestionShown()) << "and the revive took it away";
  EXPECT_FALSE(h.parts().controller->IsGameOver());
  ASSERT_NE(h.Ball(), nullptr);
  // The handset's replay must end at the same saved values as the simulator's, so game, simulator
  // and player all agree.
  EXPECT_EQ(h.Ball()->position()->x, saved->data->ballPositionX);
  EXPECT_EQ(h.Ball()->position()->y, saved->data->ballPositionY);
  EXPECT_EQ(h.Ball()->life()->value, saved->data->life);
}

}  // namespace
}  // namespace kolo::test
