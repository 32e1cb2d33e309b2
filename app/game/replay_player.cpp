#include "replay_player.hpp"

#include "flow/game_controller.hpp"
#include "flow/game_entry.hpp"
#include "flow/game_screen.hpp"
#include "handset_scene.hpp"
#include "level/level_file.hpp"
#include "level/playable_level.hpp"
#include "level/saved_game/save_data.hpp"
#include "level/saved_game/save_data_json.hpp"
#include "presentation/game_overlay.hpp"
#include "session/input_latch.hpp"
#include "store/line_text.hpp"
#include "store/regular_file.hpp"

namespace kolo::app {

namespace {

constexpr std::size_t kMaxFileBytes = 16u << 20;

/// `path` in double quotes, safe for one line.
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted(1, '"');
  quoted.append(QuoteForLine(path.string(), kMaxQuotedPathBytes)).push_back('"');
  return quoted;
}

// `what` names the kind of file in the message, as in: cannot read level file "x": no such file.
std::optional<std::string> Read(const std::filesystem::path& path, const char* what,
                                std::string& error) {
  FileText read = ReadRegularFile(path, kMaxFileBytes);
  if (read.status == FileText::Status::Read) return std::move(read.text);
  error = std::string("cannot read ") + what + " " + Quoted(path) + ": " +
          (read.status == FileText::Status::Missing ? "no such file" : read.error);
  return std::nullopt;
}

}  // namespace

std::unique_ptr<ReplayPlayer> ReplayPlayer::Load(const std::filesystem::path& recordPath,
                                                 std::string& error) {
  std::unique_ptr<ReplayPlayer> player(new ReplayPlayer());
  const std::optional<std::string> text = Read(recordPath, "record", error);
  if (!text) return nullptr;
  std::optional<sim::ReplayFile> replay = sim::ReplayFile::Parse(*text, recordPath, error);
  if (!replay) {
    error = "--replay " + Quoted(recordPath) + ": " + error;
    return nullptr;
  }
  player->_replay = std::move(*replay);
  const std::optional<std::string> levelText = Read(player->_replay.levelPath, "level file", error);
  if (!levelText) return nullptr;
  LevelParseResult parsed = ParseLevelDataConfig(*levelText, player->_replay.levelPath.string());
  if (!parsed.level) {
    error = parsed.error;
    return nullptr;
  }
  // A shared record may name any level: the game shows only what it plays well.
  error = RefuseUnplayableLevel(*parsed.level, player->_replay.levelPath.string());
  if (!error.empty()) return nullptr;
  player->_level = std::make_shared<LevelData>(std::move(*parsed.level));
  if (player->_replay.savePath) {
    const std::optional<std::string> saveText =
        Read(*player->_replay.savePath, "saved game", error);
    if (!saveText) return nullptr;
    std::optional<KoloSaveData> save = SaveDataFromJson(*saveText);
    if (!save) {
      error = Quoted(*player->_replay.savePath) + " is not a readable saved game";
      return nullptr;
    }
    player->_save = std::make_shared<KoloSaveData>(std::move(*save));
  } else {
    // The game always starts a level with a record of its number, as its controller does.
    player->_save = std::make_shared<KoloSaveData>();
    player->_save->level = player->_level->level;
  }
  return player;
}

void ReplayPlayer::Begin(Handset& handset) {
  _cursor.emplace(_replay.script);
  _next = _cursor->Next();
  handset.entry->inputSource([this](InputLatch& latch) {
    // As the input controller does while a key is held.
    latch.IsMoveUpInput = _next->up;
    latch.IsMoveDownInput = _next->down;
    latch.IsMoveLeftInput = _next->left;
    latch.IsMoveRightInput = _next->right;
  });
  handset.entry->stepped.Add([this, &handset](const InputLatch&) { AfterStep(handset); });
  handset.controller->ChangeToGameScreen();
  handset.gameScreen->LoadLevel(_level, _save);
  // Any level started after this one (the player went back to the menu and chose
  // Continue or New game, or the record's level was passed) is the player's: what is left
  // of the record belongs to no other level.
  handset.entry->gameStarting.Add([this, &handset](const LevelData&, const KoloSaveData*) {
    if (_over) return;
    _over = true;
    handset.entry->inputSource(nullptr);
  });
  // Revives recorded before the first step.
  for (; _nextRevive < _replay.revives.size() && _replay.revives[_nextRevive] == 0; ++_nextRevive)
    handset.controller->ContinueGameAfterGameOver();
  if (_replay.script.totalSteps() == 0) HandBack(handset);
}

void ReplayPlayer::AfterStep(Handset& handset) {
  if (_over) return;
  ++_played;
  _next = _cursor->Next();
  for (; _nextRevive < _replay.revives.size() && _replay.revives[_nextRevive] == _played;
       ++_nextRevive)
    handset.controller->ContinueGameAfterGameOver();
  if (_played >= _replay.script.totalSteps()) HandBack(handset);
}

void ReplayPlayer::HandBack(Handset& handset) {
  _over = true;
  // Past the record every step held nothing, and the keys stayed dead for the rest of the
  // run, in this level and in any the menu started: now they steer the ball again.
  handset.entry->inputSource(nullptr);
  if (handset.overlay != nullptr) handset.overlay->Show(std::string(Tr(kOverText)), kOverSeconds);
}

}  // namespace kolo::app
