#pragma once

#include "ui_builder.hpp"

namespace kolo {
class HighScoreManager;
class MenuScreen;
class MenuSelections;
class PagedPanel;
}  // namespace kolo

namespace kolo::app {

/// Where a panel's parts sit on its paper (the screen less a pixel of frame each side),
/// in base pixels from the paper's top-left corner.
struct PanelGeometry {
  /// The pages of the tutorial, the table of the high scores.
  static constexpr engine::RectF kContent{3.0f, 11.0f, 124.0f, 74.0f};
  static constexpr float kHintY = 86.0f;
  static constexpr float kHintH = 7.0f;
};

/// The menu on the handset's screen and its two panels.
struct MenuParts {
  engine::SceneObject* menuView = nullptr;
  MenuSelections* selections = nullptr;
  engine::SceneObject* highScorePanel = nullptr;
  engine::SceneObject* tutorialPanel = nullptr;
  PagedPanel* tutorialPages = nullptr;
};

/// The menu view inside the screen area of `backLayer` (a canvas drawn under the
/// handset, seen through the bezel's window): a scrolling backdrop (the menu animation),
/// the logo and the four entries, each tappable. Its list answers to `menuScreen`.
MenuParts BuildMenu(const UiBuilder& ui, engine::SceneObject& backLayer, MenuScreen& menuScreen);

/// The high-score panel (with its view over `highScores`) and the tutorial panel, over
/// the screen of `handset` and inside it, hidden. A tap on a panel closes it through `menuScreen`.
void BuildMenuPanels(const UiBuilder& ui, engine::SceneObject& handset, MenuScreen& menuScreen,
                     HighScoreManager& highScores, MenuParts& parts);

}  // namespace kolo::app
