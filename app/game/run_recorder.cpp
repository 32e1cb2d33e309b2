/*
 * Turns the events of a running game into a text record on disk. Open settles the output paths
 * before play and Attach subscribes to the game entry's events. From then on a starting level
 * writes its companion files and then a fresh header, and steps and revives append one line each
 * behind it. A failed write is logged and play goes on.
 */
#include "run_recorder.hpp"

#include "engine/log.hpp"
#include "flow/game_entry.hpp"
#include "level/saved_game/save_data_json.hpp"
#include "replay_file.hpp"
#include "session/input_latch.hpp"
#include "store/line_text.hpp"
#include "store/output_file.hpp"
#include "store/regular_file.hpp"

namespace kolo::app {

namespace {

/// A file written beside the record: its name with `suffix` added.
std::filesystem::path BesideRecord(const std::filesystem::path& record, const char* suffix) {
  std::filesystem::path file = record;
  file += suffix;
  return file;
}

std::string Quoted(const std::filesystem::path& file) {
  return '"' + QuoteForLine(file.string(), kMaxQuotedPathBytes) + '"';
}

}  // namespace

std::unique_ptr<RunRecorder> RunRecorder::Open(const std::filesystem::path& path,
                                               std::filesystem::path assetsRoot,
                                               std::string& error) {
  std::optional<GrowingOutputFile> out = GrowingOutputFile::Prepare(path, error);
  if (!out) {
    error = "--record " + Quoted(path) + ": " + error;
    return nullptr;
  }
  // Both names are tested up front, although a run writes the save only when the level starts with
  // one and the level file only when LevelFrom gave a text.
  for (const char* suffix : {".save.json", ".level.json"}) {
    const std::filesystem::path beside = BesideRecord(path, suffix);
    if (std::string refused = RefuseOutputFile(beside); !refused.empty()) {
      error = "--record " + Quoted(beside) + ": " + refused;
      return nullptr;
    }
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<RunRecorder>(
      new RunRecorder(path, std::move(assetsRoot), std::move(*out)));
}

RunRecorder::RunRecorder(std::filesystem::path path, std::filesystem::path assetsRoot,
                         GrowingOutputFile out)
    : _path(std::move(path)), _assetsRoot(std::move(assetsRoot)), _out(std::move(out)) {}

void RunRecorder::Failed(const std::filesystem::path& file, const std::string& error) {
  // A full disk would otherwise log a line for each step; LevelStarting clears the flag, so the
  // next level reports its own first failure.
  if (_failed) return;
  _failed = true;
  engine::Log::Write("Record: cannot write " + QuoteForLine(file.string(), kMaxQuotedPathBytes) +
                     ": " + error);
}

void RunRecorder::Write(const std::string& bytes) {
  if (const std::string error = _out.Append(bytes); !error.empty()) Failed(_path, error);
}

void RunRecorder::Attach(GameEntry& entry) {
  entry.gameStarting.Add(
      [this](const LevelData& level, const KoloSaveData* save) { LevelStarting(level, save); });
  entry.stepped.Add([this](const InputLatch& read) { StepRan(read); });
  entry.revived.Add([this] { Revived(); });
}

// Takes effect at the next LevelStarting, so it has to be called before the level begins.
void RunRecorder::LevelFrom(std::filesystem::path file, std::optional<std::string> text) {
  _levelFile = std::move(file);
  _levelText = std::move(text);
}

void RunRecorder::LevelStarting(const LevelData& level, const KoloSaveData* save) {
  // Each level begins the record again, replacing the last one whole.
  _failed = false;
  std::error_code ignored;
  // With no file set, level 3 gives Level/level_3.json under the assets root.
  std::filesystem::path levelFile =
      _levelFile.empty()
          ? _assetsRoot / "Level" / ("level_" + std::to_string(level.level) + ".json")
          : _levelFile;
  if (_levelText) {
    levelFile = BesideRecord(_path, ".level.json");
    if (const std::string error = WriteOutputFile(levelFile, *_levelText); !error.empty()) {
      Failed(levelFile, error);
    }
  }
  // Made absolute so that the record still finds its level when replayed from another working
  // directory; the error_code overload reports a failure without throwing.
  levelFile = std::filesystem::absolute(levelFile, ignored);
  std::string header =
      std::string(sim::ReplayFile::kMagic) + "\n# level " + levelFile.string() + "\n# save ";
  if (save != nullptr) {
    const std::filesystem::path saveFile = BesideRecord(_path, ".save.json");
    // Written first: a record never names a saved game that is not whole beside it.
    if (const std::string error = WriteOutputFile(saveFile, SaveDataToJson(*save) + "\n");
        !error.empty()) {
      Failed(saveFile, error);
    }
    // Only the file name goes in, unlike the level's full path, so the header ties the save to no
    // folder.
    header += saveFile.filename().string() + "\n";
  } else {
    header += "none\n";
  }
  if (const std::string error = _out.Begin(header); !error.empty()) Failed(_path, error);
}

void RunRecorder::StepRan(const InputLatch& read) {
  sim::HeldKeys keys;
  keys.up = read.IsMoveUpInput;
  keys.down = read.IsMoveDownInput;
  keys.left = read.IsMoveLeftInput;
  keys.right = read.IsMoveRightInput;
  // A line a step, written at once: a game that is killed keeps its record up to that step.
  Write(sim::ReplayFile::StepLine(keys) + "\n");
}

// The line holds no step number: its place after the steps already written tells when the revive
// came.
void RunRecorder::Revived() {
  Write("# revive\n");
}

}  // namespace kolo::app
