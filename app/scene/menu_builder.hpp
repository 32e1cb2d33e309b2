#pragma once

#include "ui_builder.hpp"

namespace kolo {
class HighScoreManager;
class MenuScreen;
class MenuSelections;
class PagedPanel;
}  // namespace kolo

namespace kolo::app {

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
/// the bezel of `handset`, hidden. A tap on a panel closes it through `menuScreen`.
void BuildMenuPanels(const UiBuilder& ui, engine::SceneObject& handset, MenuScreen& menuScreen,
                     HighScoreManager& highScores, MenuParts& parts);

}  // namespace kolo::app
