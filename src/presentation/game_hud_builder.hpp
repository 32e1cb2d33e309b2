#pragma once

namespace kolo::engine {
class Resources;
class SceneObject;
}  // namespace kolo::engine

namespace kolo {

class GameHUDManager;
class GameOverlay;

/// How the display is laid out, in display pixels (the game view's pixels); `scale`
/// window pixels to one display pixel.
struct GameHudLayout {
  float scale = 5.0f;
  /// At least as many as the most lives and rings to show (MaxLife 5; the most rings of a
  /// level).
  int lifeIcons = 5;
  int ringIcons = 20;
};

/// Builds the display under `parent` (a user-interface element or a canvas), filling it:
/// row one holds the life icons on the left, the bonus bar in the middle and the score on
/// the right; row two the ring icons. Each element has a RectTransform; the icons show
/// "Sprites/HUD/life_icon" and "Sprites/HUD/ring_icon", the bar "Sprites/HUD/bonus_bar"
/// (plain colours when a sprite is not there). Returns the GameHUDManager, on `parent`'s
/// new child "GameHUD", that holds the four display listeners.
GameHUDManager& BuildGameHud(engine::SceneObject& parent, engine::Resources& resources,
                             const GameHudLayout& layout = {});

/// Builds the caption overlay under `parent`: a hidden element "GameOverlay" across the
/// parent's middle with one centred text. Find it with FindComponent<GameOverlay>(true).
GameOverlay& BuildGameOverlay(engine::SceneObject& parent, float scale = 5.0f);

}  // namespace kolo
