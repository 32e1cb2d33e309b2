#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "i18n/translations.hpp"
#include "replay_file.hpp"

namespace kolo {
struct KoloSaveData;
struct LevelData;
}  // namespace kolo

namespace kolo::app {

struct Handset;

/// Plays a recorded run back on the handset: the level starts from the record's saved
/// game at once (no menu), and each fixed step reads its keys from the record instead of
/// the keyboard. Revives are made where they came, through the controller, which takes
/// the revive question away (no card is shown). At the record's end the caption says
/// "Replay over" and the game is the player's: the keys steer the ball from the next step
/// on, in this level and in any level after it. A level started before the record's end
/// (the player left the replay for the menu) ends the replay too, and plays with the keys.
class ReplayPlayer {
 public:
  static constexpr const char* kOverText = TrLater("Replay over");
  static constexpr float kOverSeconds = 2.0f;

  /// Reads the record and the level and saved game it names. Null with `error` set to one
  /// line when one of them cannot be read.
  static std::unique_ptr<ReplayPlayer> Load(const std::filesystem::path& recordPath,
                                            std::string& error);

  /// Starts the level on `handset` and takes over its steps' input. The player must
  /// outlive the handset's scene.
  void Begin(Handset& handset);

  /// Steps played from the record so far.
  std::uint64_t stepsPlayed() const { return _played; }
  /// Whether the record has run out (or another level started) and the keys are back with
  /// the player.
  bool over() const { return _over; }

 private:
  ReplayPlayer() = default;
  void AfterStep(Handset& handset);
  void HandBack(Handset& handset);

  sim::ReplayFile _replay;
  std::shared_ptr<LevelData> _level;
  std::shared_ptr<KoloSaveData> _save;
  std::optional<sim::InputScript::Cursor> _cursor;
  std::optional<sim::HeldKeys> _next;
  std::size_t _nextRevive = 0;
  std::uint64_t _played = 0;
  bool _over = false;
};

}  // namespace kolo::app
