#pragma once

#include "ui_builder.hpp"

namespace kolo {
class GameController;
class GameHUDManager;
class GameOverlay;
class HighScoreManager;
class KoloCamera;
class SimpleSelectionPopupController;
class TileCanvas;
}  // namespace kolo

namespace kolo::engine {
class Camera;
}  // namespace kolo::engine

namespace kolo::app {

/// What a level is seen through: the game camera that follows the ball, the tile map,
/// and on the handset the display (lives, rings left, score, bonus bar), the caption
/// overlay, the clear pop-up and the revive question, all under one game view object
/// that the game screen shows and hides.
struct GameViewParts {
  engine::Camera* camera = nullptr;
  KoloCamera* koloCamera = nullptr;
  TileCanvas* tileCanvas = nullptr;
  GameHUDManager* hud = nullptr;
  /// The display's element (lives, rings, score, bonus bar), under the game view.
  engine::SceneObject* display = nullptr;
  engine::SceneObject* gameView = nullptr;
  GameOverlay* overlay = nullptr;
  engine::SceneObject* clearPopup = nullptr;
  SimpleSelectionPopupController* revivePopup = nullptr;
};

/// The camera and the tile map in the scene (the tile table read from
/// "Config/TileDataConfig"; without it the map shows its backgrounds only).
void BuildWorldView(const UiBuilder& ui, GameViewParts& parts);

/// The game view's widgets under `handset`; `controller` receives the clear pop-up's
/// close, and the pop-up tells from `highScores` whether the final row made the table.
/// All hidden but the game view itself, which starts hidden too.
void BuildGameView(const UiBuilder& ui, engine::SceneObject& handset, GameController& controller,
                   const HighScoreManager& highScores, GameViewParts& parts);

}  // namespace kolo::app
