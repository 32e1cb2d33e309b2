#pragma once

#include "engine/component.hpp"
#include "flow/i_screen.hpp"

namespace kolo::engine {
class SceneObject;
}  // namespace kolo::engine

namespace kolo {

class GameController;
class MenuSelections;
class PagedPanel;
class PhoneButtons;

/// The menu: Continue (only with a saved game), New game, High score and Tutorial,
/// chosen with up, down and select (or centre), or by a tap on an entry. The high-score
/// and tutorial panels open over the menu; back or select closes an open panel.
class MenuScreen : public engine::Cloneable<MenuScreen>, public IScreen {
 public:
  MenuScreen() = default;
  MenuScreen(const MenuScreen&) = default;

  /// Scene set-up; every reference must outlive this component.
  void Wire(GameController* controller, PhoneButtons* phoneButtons, engine::SceneObject* menuView,
            MenuSelections* selections, engine::SceneObject* highScore,
            engine::SceneObject* tutorial);
  /// The tutorial's pages, turned by up and down while the tutorial is open (may be null).
  void WireTutorialPages(PagedPanel* pages) { _tutorialPages = pages; }

  void Enter() override;
  void Exit() override;

  /// Moves the highlight; with the tutorial open, turns its page instead.
  void HandleMoveUpInput();
  void HandleMoveDownInput();
  /// Acts on the highlighted entry: Continue loads the saved game, New game level 1,
  /// the other two open their panels. With a panel open it closes the panel instead.
  void HandleSelectInput();
  /// Closes an open panel; nothing else (the menu binds no action to back).
  void HandleBackInput();
  void ShowHighScore();
  void ShowTutorial();
  /// True while the high-score or the tutorial panel is shown.
  bool PanelOpen() const;
  void HandleQuit();

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ClosePanels();

  GameController* _controller = nullptr;
  PhoneButtons* _phoneButtons = nullptr;
  engine::SceneObject* _menuView = nullptr;
  MenuSelections* _selections = nullptr;
  engine::SceneObject* _highScore = nullptr;
  engine::SceneObject* _tutorial = nullptr;
  PagedPanel* _tutorialPages = nullptr;
};

}  // namespace kolo
