#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kolo {
struct KoloSaveData;
struct LevelData;
}  // namespace kolo

namespace kolo::app {

struct Handset;

/// A designer's trial of one level file (`kolo --level FILE`): the level starts at once on
/// the handset, no menu, and runs as the game runs it (display, deaths, revivals at the
/// gems). Passing it (a second after, with its caption on screen), losing the last life
/// (the same) or Back ends the run; ResultLine then says how it went.
class LevelTrial {
 public:
  /// How the run ended.
  enum class End { Unfinished, Passed, Lost, Left };

  /// Reads the level: a level file as the game reads it, or a Tiled map (".tmj") as
  /// `kolo-level import-tiled` reads it, held to the same rules. Null when it cannot be
  /// played, with `errors` one line for a level file, one per fault for a map (what
  /// cannot be mapped, or each broken rule). `warnings` gets the check's warnings of a map.
  static std::unique_ptr<LevelTrial> Load(const std::filesystem::path& file,
                                          std::vector<std::string>& errors,
                                          std::vector<std::string>& warnings);

  /// Starts the level on `handset` and follows it until it ends. The trial must outlive
  /// the handset's scene.
  void Begin(Handset& handset);

  const LevelData& level() const { return *_level; }
  /// The level file as given, when the level was read from one; empty for a map, whose
  /// level exists only as `levelText()`.
  const std::filesystem::path& levelFile() const { return _levelFile; }
  /// The level laid out as a level file, for a map (a record names a file kolo-sim reads).
  const std::optional<std::string>& levelText() const { return _levelText; }

  End end() const { return _end; }
  /// "FILE: passed after 1234 steps (41.1 s): 8 of 8 rings, 0 deaths, score 23400".
  std::string ResultLine() const;

  /// Seconds between a level's end and the end of the run, so that its caption is seen.
  static constexpr int kFramesAfterEnd = 60;

 private:
  class Watch;
  LevelTrial() = default;
  void AfterStep();
  void AfterFrame();
  void Ended(End how);

  std::filesystem::path _shownName;
  std::filesystem::path _levelFile;
  std::optional<std::string> _levelText;
  std::shared_ptr<LevelData> _level;
  std::shared_ptr<KoloSaveData> _save;
  Handset* _handset = nullptr;
  End _end = End::Unfinished;
  int _framesSinceEnd = 0;
  std::uint64_t _steps = 0;
  int _deaths = 0;
  bool _dead = false;
  bool _counted = false;  ///< the run's last step is counted
};

}  // namespace kolo::app
