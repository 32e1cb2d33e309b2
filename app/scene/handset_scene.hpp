#pragma once

#include <filesystem>

#include "handset_layout.hpp"

namespace kolo {
class GameController;
class GameEntry;
class GameOverlay;
class GameScreen;
class HighScoreManager;
class InputController;
class KeyboardKeypad;
class MenuScreen;
class MenuSelections;
class PagedPanel;
class PhoneButtons;
class PreferenceStore;
class SimpleSelectionPopupController;
class SoundSettingButton;
class TileCanvas;
}  // namespace kolo

namespace kolo::engine {
class Engine;
class SceneObject;
}  // namespace kolo::engine

namespace kolo::app {

class PauseCaption;
class VolumeIndicator;

/// How the handset is set up.
struct HandsetOptions {
  /// The store of the saved game, the high scores and the settings; must outlive the
  /// scene.
  PreferenceStore* store = nullptr;
  bool ads = true;
  bool analytics = true;
  /// Folder of the analytics event file; empty: the data folder.
  std::filesystem::path analyticsFolder;
  /// How the parts sit in the window (the layout key changes it later).
  LayoutChoice layout = LayoutChoice::Auto;
};

/// The scene of the game, for the program, the tests and the benchmarks: every part
/// below lives as long as the engine's scene.
struct Handset {
  GameController* controller = nullptr;
  GameEntry* entry = nullptr;
  MenuScreen* menuScreen = nullptr;
  GameScreen* gameScreen = nullptr;
  PhoneButtons* phoneButtons = nullptr;
  MenuSelections* selections = nullptr;
  InputController* input = nullptr;
  SoundSettingButton* soundSetting = nullptr;
  KeyboardKeypad* keyboard = nullptr;
  GameOverlay* overlay = nullptr;
  HighScoreManager* highScores = nullptr;
  TileCanvas* tileCanvas = nullptr;
  SimpleSelectionPopupController* revivePopup = nullptr;
  PagedPanel* tutorialPages = nullptr;
  HandsetLayout* layout = nullptr;
  PauseCaption* pauseCaption = nullptr;
  VolumeIndicator* volumeIndicator = nullptr;
  engine::SceneObject* menuView = nullptr;
  engine::SceneObject* gameView = nullptr;
  engine::SceneObject* highScorePanel = nullptr;
  engine::SceneObject* tutorialPanel = nullptr;
  engine::SceneObject* clearPopup = nullptr;
};

/// Builds the whole handset in `engine`'s scene and wires it: the game camera and tile
/// map, the handset's face (bezel, display, keypad) on one canvas, the menu under it
/// seen through the bezel's window, the services, the controller and its screens. The
/// first frame starts the controller, which shows the menu.
Handset BuildHandset(engine::Engine& engine, const HandsetOptions& options);

}  // namespace kolo::app
