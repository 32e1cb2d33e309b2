// kolo-sim: the rules of one level, run headless from a script of held keys.

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input_script.hpp"
#include "level/level_file.hpp"
#include "level/saved_game/save_data.hpp"
#include "level/saved_game/save_data_json.hpp"
#include "replay_file.hpp"
#include "session/game_session.hpp"
#include "session/input_latch.hpp"
#include "sim_options.hpp"
#include "store/line_text.hpp"
#include "store/regular_file.hpp"
#include "trace_writer.hpp"
#include "world/game_log.hpp"

namespace {

// Exit status for arguments or files the run cannot use; status 1 is kept for a failed trace write
// and for exceptions.
constexpr int kBadInput = 2;

// A script may hold as many steps as a run may take, and no more.
static_assert(kolo::sim::InputScript::kMaxTotalSteps == kolo::sim::SimOptions::kMaxSteps);

// Returns the exit status, so `Run` can report and leave in one statement. The message goes to
// stderr because stdout carries only the trace or the help text.
int Fail(const std::string& message) {
  std::fprintf(stderr, "kolo-sim: %s\n", message.c_str());
  return kBadInput;
}

// Level files, saved games and scripts are small; anything larger is not one of them.
constexpr std::size_t kMaxInputFileBytes = 16u << 20;

std::string Quoted(const std::string& path) {
  return kolo::QuoteForLine(path, kolo::kMaxQuotedPathBytes);
}

/// The bytes of a regular file, or nullopt with `error` set to one line naming it.
std::optional<std::string> ReadFile(const std::string& path, const char* what, std::string& error) {
  // The limit is 16 * 1048576 = 16777216 bytes.
  kolo::FileText read = kolo::ReadRegularFile(path, kMaxInputFileBytes);
  if (read.status == kolo::FileText::Status::Read) return std::move(read.text);
  const std::string reason =
      read.status == kolo::FileText::Status::Missing ? "no such file" : read.error;
  error = std::string("cannot read ") + what + " " + Quoted(path) + ": " + reason;
  return std::nullopt;
}

// Only raises flags: a key that is not held leaves its flag as it was, so this function cannot
// release a key.
void Latch(const kolo::sim::HeldKeys& keys, kolo::InputLatch& latch) {
  // As the game's input controller does while a key is held.
  if (keys.up) latch.IsMoveUpInput = true;
  if (keys.down) latch.IsMoveDownInput = true;
  if (keys.right) latch.IsMoveRightInput = true;
  if (keys.left) latch.IsMoveLeftInput = true;
}

int Run(const std::vector<std::string>& args) {
  using namespace kolo;
  std::string error;
  const std::optional<sim::SimOptions> options = sim::SimOptions::Parse(args, error);
  if (!options) return Fail(error);
  if (options->help || options->version) {
    std::fputs((options->help ? sim::SimUsage() : sim::SimVersion() + "\n").c_str(), stdout);
    return 0;
  }

  std::string levelPath = options->levelPath;
  std::optional<std::string> savePath = options->savePath;
  std::optional<std::string> inputsPath = options->inputsPath;
  sim::InputScript script;
  std::vector<uint64_t> revives;
  if (options->replayPath) {
    const std::optional<std::string> recordText = ReadFile(*options->replayPath, "record", error);
    if (!recordText) return Fail(error);
    std::optional<sim::ReplayFile> replay =
        sim::ReplayFile::Parse(*recordText, *options->replayPath, error);
    if (!replay) return Fail(Quoted(*options->replayPath) + ": " + error);
    levelPath = replay->levelPath.string();
    if (replay->savePath) savePath = replay->savePath->string();
    script = std::move(replay->script);
    revives = std::move(replay->revives);
  }

  const std::optional<std::string> levelText = ReadFile(levelPath, "level file", error);
  if (!levelText) return Fail(error);
  LevelParseResult parsed = ParseLevelDataConfig(*levelText, levelPath);
  if (!parsed.level) return Fail(parsed.error);
  LevelData level = std::move(*parsed.level);

  std::optional<KoloSaveData> save;
  if (savePath) {
    const std::optional<std::string> saveText = ReadFile(*savePath, "saved game", error);
    if (!saveText) return Fail(error);
    save = SaveDataFromJson(*saveText);
    if (!save) {
      std::fprintf(stderr, "kolo-sim: %s is not a readable saved game; starting without one\n",
                   Quoted(*savePath).c_str());
    }
  }

  if (inputsPath) {
    const std::optional<std::string> scriptText = ReadFile(*inputsPath, "input script", error);
    if (!scriptText) return Fail(error);
    std::optional<sim::InputScript> read = sim::InputScript::Parse(*scriptText, error);
    if (!read) return Fail(Quoted(*inputsPath) + ": " + error);
    script = std::move(*read);
  }
  const uint64_t steps = options->steps.value_or(script.totalSteps());

  InputLatch latch;
  // The game's own log lines ("Game start") belong in the game's kolo.log; kolo-sim has
  // none, and its standard error is for errors.
  SetGameLog([](std::string_view) {});
  GameSession session(latch);
  session.StartGame(&level, save ? &*save : nullptr);
  sim::TraceWriter writer(session.contexts()->game());
  sim::InputScript::Cursor cursor(script);
  std::string_view line = writer.Write(0);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::size_t nextRevive = 0;
  for (uint64_t k = 1; k <= steps; ++k) {
    // A revive recorded after k - 1 steps came between that step and this one.
    for (; nextRevive < revives.size() && revives[nextRevive] == k - 1; ++nextRevive)
      session.ContinueGameAfterGameOver();
    Latch(cursor.Next(), latch);
    session.Step();
    line = writer.Write(static_cast<long long>(k));
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "kolo-sim: writing the trace failed\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit (ulimit -f) a write then fails with one line, the old file kept,
  // instead of the signal killing the program in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  static char outBuffer[1 << 16];
  std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kolo-sim: internal error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kolo-sim: internal error\n");
  }
  return 1;
}
