#pragma once

#include <cstdint>
#include <memory>

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "flow/i_screen.hpp"
#include "level/level_data.hpp"
#include "level/saved_game/save_data.hpp"

namespace kolo::engine {
class SceneObject;
}  // namespace kolo::engine

namespace kolo {

class GameController;
class GameEntry;
class InputController;
class PhoneButtons;
class TileCanvas;

/// The screen of a running level: shows the game view and binds the keypad to the ball
/// (up/2, down, left/4, right/6 held), back (snapshot, then the menu) and quit.
///
/// While it is not shown, the running level is paused (its entry runs no step), so a
/// level left behind the menu can neither lose a life there nor gather catch-up time.
class GameScreen : public engine::Cloneable<GameScreen>, public IScreen {
 public:
  GameScreen() = default;
  GameScreen(const GameScreen&) = default;

  /// Scene set-up; every reference must outlive this component.
  void Wire(PhoneButtons* phoneButtons, engine::SceneObject* gameView,
            InputController* inputController, GameController* controller, GameEntry* entry,
            TileCanvas* tileCanvas);

  void Enter() override;
  void Exit() override;

  /// After `delay` seconds (at once, inside this call, when `delay` <= 0) draws the map
  /// and starts the game.
  ///
  /// A new load supersedes what is still pending from the level before: a delayed load
  /// (the next level, a second after one was passed) and a delayed return to the menu
  /// (a second after the final game over). The player can pick a level from the menu in
  /// that second, and the pending step would then replace the chosen level by another
  /// one, or pull the player out of it.
  void LoadLevel(std::shared_ptr<LevelData> levelData, std::shared_ptr<KoloSaveData> saveData,
                 float delay);
  /// Draws the map, then starts the game on it.
  void LoadLevel(std::shared_ptr<LevelData> levelData, std::shared_ptr<KoloSaveData> saveData);
  /// The menu after `delay` seconds (at once, inside this call, when `delay` <= 0), unless
  /// a level is loaded meanwhile or this screen is no longer the one shown.
  void BackToMenu(float delay);

  /// Snapshot of the level, then the menu.
  void HandleBack();
  void HandleQuit();
  void HandleMoveUpInput();
  void HandleMoveDownInput();
  void HandleMoveLeftInput();
  void HandleMoveRightInput();

  /// Pausing the application saves a snapshot (the controller's guard decides).
  void OnApplicationPause(bool paused) override;
  /// Quitting, by the window's close button or the exit key, saves as a pause does but
  /// for a level already lost (GameController::SaveOnQuit).
  void OnApplicationQuit() override;

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine DoLoadLevel(std::shared_ptr<LevelData> levelData,
                              std::shared_ptr<KoloSaveData> saveData, float delay,
                              std::uint64_t load);
  engine::Routine DoBackToMenu(float delay, std::uint64_t load);

  PhoneButtons* _phoneButtons = nullptr;
  engine::SceneObject* _gameView = nullptr;
  InputController* _inputController = nullptr;
  GameController* _controller = nullptr;
  GameEntry* _entry = nullptr;
  TileCanvas* _tileCanvas = nullptr;
  /// Counts the loads asked for; a delayed step goes ahead only if no load came after it.
  std::uint64_t _loads = 0;
};

}  // namespace kolo
