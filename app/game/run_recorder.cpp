#include "run_recorder.hpp"

#include "engine/log.hpp"
#include "flow/game_entry.hpp"
#include "level/saved_game/save_data_json.hpp"
#include "replay_file.hpp"
#include "session/input_latch.hpp"
#include "store/line_text.hpp"

namespace kolo::app {

std::unique_ptr<RunRecorder> RunRecorder::Open(const std::filesystem::path& path,
                                               std::filesystem::path assetsRoot,
                                               std::string& error) {
  std::unique_ptr<RunRecorder> recorder(new RunRecorder(path, std::move(assetsRoot)));
  if (!recorder->_out) {
    error = "--record ";
    error.push_back('"');
    error.append(QuoteForLine(path.string(), kMaxQuotedPathBytes)).append("\" cannot be written");
    return nullptr;
  }
  return recorder;
}

RunRecorder::RunRecorder(std::filesystem::path path, std::filesystem::path assetsRoot)
    : _path(std::move(path)),
      _assetsRoot(std::move(assetsRoot)),
      _out(_path, std::ios::binary | std::ios::trunc) {}

void RunRecorder::Attach(GameEntry& entry) {
  entry.gameStarting.Add(
      [this](const LevelData& level, const KoloSaveData* save) { LevelStarting(level, save); });
  entry.stepped.Add([this](const InputLatch& read) { StepRan(read); });
  entry.revived.Add([this] { Revived(); });
}

void RunRecorder::LevelFrom(std::filesystem::path file, std::optional<std::string> text) {
  _levelFile = std::move(file);
  _levelText = std::move(text);
}

void RunRecorder::LevelStarting(const LevelData& level, const KoloSaveData* save) {
  if (_started) _out.open(_path, std::ios::binary | std::ios::trunc);
  _started = true;
  std::error_code ignored;
  std::filesystem::path levelFile =
      _levelFile.empty()
          ? _assetsRoot / "Level" / ("level_" + std::to_string(level.level) + ".json")
          : _levelFile;
  if (_levelText) {
    levelFile = _path;
    levelFile += ".level.json";
    std::ofstream written(levelFile, std::ios::binary | std::ios::trunc);
    written << *_levelText;
    written.close();
    if (!written) _out.setstate(std::ios::failbit);
  }
  levelFile = std::filesystem::absolute(levelFile, ignored);
  _out << sim::ReplayFile::MAGIC << "\n# level " << levelFile.string() << "\n# save ";
  if (save != nullptr) {
    std::filesystem::path saveFile = _path;
    saveFile += ".save.json";
    std::ofstream saved(saveFile, std::ios::binary | std::ios::trunc);
    saved << SaveDataToJson(*save) << "\n";
    saved.close();
    if (!saved) _out.setstate(std::ios::failbit);
    _out << saveFile.filename().string() << "\n";
  } else {
    _out << "none\n";
  }
  _out.flush();
}

void RunRecorder::StepRan(const InputLatch& read) {
  sim::HeldKeys keys;
  keys.up = read.IsMoveUpInput;
  keys.down = read.IsMoveDownInput;
  keys.left = read.IsMoveLeftInput;
  keys.right = read.IsMoveRightInput;
  // A line a step, flushed: a game that is killed keeps its record up to that step.
  _out << sim::ReplayFile::StepLine(keys) << "\n";
  _out.flush();
  if (!_out && !_failed) {
    _failed = true;
    engine::Log::Write("Record: cannot write " + _path.string());
  }
}

void RunRecorder::Revived() {
  _out << "# revive\n";
  _out.flush();
}

}  // namespace kolo::app
