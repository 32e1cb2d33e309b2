#include "run_recorder.hpp"

#include "engine/log.hpp"
#include "flow/game_entry.hpp"
#include "level/save_data_json.hpp"
#include "replay_file.hpp"
#include "session/input_latch.hpp"
#include "store/line_text.hpp"
#include "store/output_file.hpp"
#include "store/regular_file.hpp"

namespace kolo::app {

namespace {

std::filesystem::path SaveFileOf(const std::filesystem::path& record) {
  std::filesystem::path saveFile = record;
  saveFile += ".save.json";
  return saveFile;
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
  if (std::string refused = RefuseOutputFile(SaveFileOf(path)); !refused.empty()) {
    error = "--record " + Quoted(SaveFileOf(path)) + ": " + refused;
    return nullptr;
  }
  return std::unique_ptr<RunRecorder>(
      new RunRecorder(path, std::move(assetsRoot), std::move(*out)));
}

RunRecorder::RunRecorder(std::filesystem::path path, std::filesystem::path assetsRoot,
                         GrowingOutputFile out)
    : _path(std::move(path)), _assetsRoot(std::move(assetsRoot)), _out(std::move(out)) {}

void RunRecorder::Failed(const std::filesystem::path& file, const std::string& error) {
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

void RunRecorder::LevelStarting(const LevelData& level, const KoloSaveData* save) {
  // Each level begins the record again, replacing the last one whole.
  _failed = false;
  std::error_code ignored;
  const std::filesystem::path levelFile = std::filesystem::absolute(
      _assetsRoot / "Level" / ("level_" + std::to_string(level.level) + ".json"), ignored);
  std::string header =
      std::string(sim::ReplayFile::MAGIC) + "\n# level " + levelFile.string() + "\n# save ";
  if (save != nullptr) {
    const std::filesystem::path saveFile = SaveFileOf(_path);
    // Written first: a record never names a saved game that is not whole beside it.
    if (const std::string error = WriteOutputFile(saveFile, SaveDataToJson(*save) + "\n");
        !error.empty()) {
      Failed(saveFile, error);
    }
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

void RunRecorder::Revived() {
  Write("# revive\n");
}

}  // namespace kolo::app
