#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/component.hpp"
#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "level/saved_game/save_data.hpp"
#include "level/saved_game/saved_game.hpp"
#include "presentation/i_game_controller.hpp"

namespace kolo::engine {
class SceneObject;
}  // namespace kolo::engine

namespace kolo {

class GameEntry;
class GameOverlay;
class GameScreen;
class HighScoreManager;
class IScreen;
class MenuScreen;
class PreferenceStore;
class SimpleSelectionPopupController;
struct HighScoreData;

/// The flow of play: switches between the menu and the game screen, loads levels by
/// number, reacts when a level is passed or lost (next level, revive question, final
/// game over, clear pop-up), keeps the high scores and reads and writes the saved game.
///
/// The saved game changes at four points only: a snapshot on the back key and on the
/// application's pause or quit (`SaveGame`), a fresh record for the next level when
/// levels 1 to 10 are completed, and deletion on a final game over.
class GameController : public engine::Cloneable<GameController>, public IGameController {
 public:
  static constexpr std::string_view SAVE_KEY = SavedGame::SAVE_KEY;
  static constexpr int MIN_LEVEL = KoloConst::MIN_LEVEL;
  static constexpr int MAX_LEVEL = KoloConst::MAX_LEVEL;

  /// Scene components that the controller drives; all must outlive it.
  struct Parts {
    HighScoreManager* highScoreManager = nullptr;
    GameEntry* entry = nullptr;
    MenuScreen* menuScreen = nullptr;
    GameScreen* gameScreen = nullptr;
    GameOverlay* gameOverlay = nullptr;
    engine::SceneObject* gameClearPopup = nullptr;
    SimpleSelectionPopupController* revivePopup = nullptr;
    PreferenceStore* store = nullptr;
  };

  GameController() = default;
  /// A copy drives the same parts.
  GameController(const GameController& other);

  /// Scene set-up. Levels are read from "Level/level_{n}.json" under `assetsRoot`.
  void Wire(const Parts& parts, std::filesystem::path assetsRoot);

  /// Asks for 60 frames a second, shows the menu, then the banner.
  void Start() override;

  void ChangeScreen(IScreen* screen);
  void ChangeToMenuScreen();
  void ChangeToGameScreen();
  IScreen* currentScreen() const { return _currentScreen; }

  /// Loads level `level` (clamped to 1..11) and shows the game screen; the level is
  /// built after `delay` seconds and runs one second later. `saveData` null starts the
  /// level afresh with score 0. A level that cannot be read is reported in one log line
  /// and the menu is shown instead.
  void LoadLevel(int level, std::shared_ptr<KoloSaveData> saveData, float delay);
  void NextLevel();
  void LoadRandomLevel();

  /// True from the moment a level ends (passed or lost) until a level is loaded or the
  /// ball is revived; blocks SaveGame.
  bool IsGameOver() const { return _isGameOver; }
  /// The level passed, with the ball's score.
  void GamePassed(int score) override;
  /// The last life lost, with the ball's score.
  ///
  /// Of GamePassed and GameOver only the first report of a game counts: a ball that
  /// touches the open exit and a spike in one step reports both, and the second report
  /// is ignored until the next game is built (OnGameStarted) or the ball is revived.
  void GameOver(int score) override;
  /// The game screen has built a new game: its end may be reported again.
  void OnGameStarted() { _endReported = false; }

  /// How a level ended, for a trial of one level: passed (true) or lost, and the score.
  using LevelEndHandler = std::function<void(bool passed, int score)>;
  /// A designer's trial of one level: set, the end of a level goes to `ended` instead of
  /// the flow. Passing shows its caption and goes on to no next level (no record written);
  /// the last life lost shows its caption, offers no revive and adds no high score.
  void OneLevelOnly(LevelEndHandler ended) { _oneLevelEnded = std::move(ended); }

  /// Continue: loads the stored record when its level is within 1..11.
  void LoadSavedGame();
  bool HasSavedGame() const;
  /// The stored record, or nothing when absent, empty or unreadable.
  std::optional<KoloSaveData> LoadSavedData() const;
  void SaveData(const KoloSaveData& record);
  void ClearSavedGame();
  /// The snapshot of the running level, stored; nothing while IsGameOver, from a level's
  /// end until the next game is built, or when no snapshot can be built (no level
  /// started, say).
  void SaveGame();
  /// What quitting the application leaves stored: the snapshot of the level in play
  /// (SaveGame); but a level already lost, in the pause after its last life or at its
  /// revive question, ends as its game over would: its high-score row is added and the
  /// saved game deleted, so no older snapshot of that level comes back with Continue.
  void SaveOnQuit();

  /// Whether a copy of the revive question is on screen.
  bool ReviveQuestionShown() const;
  /// Answers the revive question on screen as its buttons would: watch the card (true)
  /// or not. Nothing when no question is shown.
  void AnswerReviveQuestion(bool watch);
  /// Whether the clear pop-up is shown.
  bool ClearPopupShown() const;
  /// The revive: the ball back with three lives, a revive question still on screen
  /// taken away (a replay revives where the recorded game did, without its card).
  void ContinueGameAfterGameOver();

  /// Passes the row to the high-score table.
  void TryAddHighScore(const HighScoreData& data);
  void TestAddHighScores();
  void TestRemoveHighScores();

  /// The level now started (1 when none) and the score carried into it (0 when none).
  int CurrentLevel() const;
  int CarriedScore() const;

 private:
  void FinallyGameOver(int score);
  /// The score of a level that is lost but not yet ended (see SaveOnQuit), or nothing.
  std::optional<int> UnsettledLossScore() const;
  void ShowCaption(std::string_view caption, float seconds);
  std::shared_ptr<LevelData> ReadLevel(int level);
  /// Takes away the revive question and the clear pop-up: they belong to the level that
  /// ended and must not greet the next one.
  void DismissLevelEndCards();

  Parts _parts;
  std::filesystem::path _assetsRoot;
  std::optional<SavedGame> _savedGame;
  IScreen* _currentScreen = nullptr;
  LevelEndHandler _oneLevelEnded;
  std::uint64_t _reviveQuestionId = 0;  ///< scene object id of the shown copy, 0 when none
  bool _isGameOver = false;
  bool _endReported = false;
  /// The score of a game over whose revive question awaits its answer.
  std::optional<int> _questionScore;
};

}  // namespace kolo
