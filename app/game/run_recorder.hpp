#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "store/output_file.hpp"

namespace kolo {
class GameEntry;
struct InputLatch;
struct KoloSaveData;
struct LevelData;
}  // namespace kolo

namespace kolo::app {

/// Writes what the running level receives to a record file (see sim::ReplayFile): the
/// header when a level starts, one line per fixed step with the keys that step read, a
/// revive where one came. Each level started begins the record again, so the file holds
/// the last level played, from the record it started with to where the game left it.
/// The saved-game record goes beside it, as FILE.save.json.
class RunRecorder {
 public:
  /// Prepares to write `path` and the files beside it (its saved game, a map's level),
  /// which are refused as outputs
  /// are (a pipe, a device, a folder: see store/output_file.hpp) before any play; the old
  /// record stays until the first level starts. `assetsRoot` is where the game reads its
  /// levels. Null with `error` set to one line when one of them cannot be written.
  static std::unique_ptr<RunRecorder> Open(const std::filesystem::path& path,
                                           std::filesystem::path assetsRoot, std::string& error);

  /// Follows the games that `entry` runs. The recorder must outlive the entry's events
  /// (the scene it is in).
  void Attach(GameEntry& entry);

  /// The level played is this file (kolo --level), not the game's own level of its
  /// number; with `text`, a map's level: written beside the record as FILE.level.json.
  void LevelFrom(std::filesystem::path file, std::optional<std::string> text);

  void LevelStarting(const LevelData& level, const KoloSaveData* save);
  void StepRan(const InputLatch& read);
  void Revived();

 private:
  RunRecorder(std::filesystem::path path, std::filesystem::path assetsRoot, GrowingOutputFile out);

  /// Adds to the record; the first failure is logged, and the record is then not whole.
  void Write(const std::string& bytes);
  void Failed(const std::filesystem::path& file, const std::string& error);

  std::filesystem::path _path;
  std::filesystem::path _assetsRoot;
  std::filesystem::path _levelFile;
  std::optional<std::string> _levelText;
  GrowingOutputFile _out;
  bool _failed = false;
};

}  // namespace kolo::app
