/*
 * Runs the main menu: it binds the phone keys while shown and routes them either to the list of
 * entries or to an open panel. PanelOpen decides which, so the handlers need no mode of their own;
 * the panels' active flags are the shared state. Enter prepares the keys, the list and the
 * bindings, Exit undoes this, and selecting an entry starts a level through the controller or
 * opens a panel.
 */
#include "flow/menu_screen.hpp"

#include "engine/clone_map.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "flow/game_controller.hpp"
#include "flow/menu_selections.hpp"
#include "flow/on_press_button.hpp"
#include "flow/paged_panel.hpp"
#include "flow/phone_buttons.hpp"

namespace kolo {

void MenuScreen::Wire(GameController* controller, PhoneButtons* phoneButtons,
                      engine::SceneObject* menuView, MenuSelections* selections,
                      engine::SceneObject* highScore, engine::SceneObject* tutorial) {
  _controller = controller;
  _phoneButtons = phoneButtons;
  _menuView = menuView;
  _selections = selections;
  _highScore = highScore;
  _tutorial = tutorial;
}

void MenuScreen::Enter() {
  PhoneButtons& keys = *_phoneButtons;
  // Handlers are added below, not replaced, so the keys must be reset first, or a press could act
  // twice after the menu is entered again.
  keys.Reset();
  if (_menuView != nullptr) _menuView->SetActive(true);
  ClosePanels();
  // The saved game is looked up on each entry, so the list reflects a snapshot written since the
  // menu was last shown.
  _selections->Setup(_controller->HasSavedGame());
  // The setting key is enabled here but gets no handler from this screen.
  for (OnPressButton* key : {keys.upButton, keys.downButton, keys.selectButton, keys.backButton,
                             keys.centerButton, keys.settingButton, keys.exitButton}) {
    if (key != nullptr) key->Interatable(true);
  }
  // Phone keys that are not present are skipped, so a handset without, say, a centre key still
  // works.
  auto click = [](OnPressButton* key, engine::Event<>::Handler handler) {
    if (key != nullptr) key->onClick.Add(std::move(handler));
  };
  click(keys.exitButton, [this] { HandleQuit(); });
  click(keys.upButton, [this] { HandleMoveUpInput(); });
  click(keys.downButton, [this] { HandleMoveDownInput(); });
  click(keys.selectButton, [this] { HandleSelectInput(); });
  click(keys.centerButton, [this] { HandleSelectInput(); });
  // Back only closes a panel: the menu has nothing to go back to.
  click(keys.backButton, [this] { HandleBackInput(); });
}

void MenuScreen::Exit() {
  // Resetting the keys drops the handlers, which capture this screen, before the next screen binds
  // its own.
  _phoneButtons->Reset();
  ClosePanels();
  if (_menuView != nullptr) _menuView->SetActive(false);
}

void MenuScreen::HandleMoveUpInput() {
  if (!PanelOpen()) {
    _selections->MoveSelectionUp();
  } else if (_tutorialPages != nullptr && _tutorial != nullptr && _tutorial->activeSelf()) {
    _tutorialPages->PreviousPage();
  }
}

void MenuScreen::HandleMoveDownInput() {
  if (!PanelOpen()) {
    _selections->MoveSelectionDown();
  } else if (_tutorialPages != nullptr && _tutorial != nullptr && _tutorial->activeSelf()) {
    _tutorialPages->NextPage();
  }
}

void MenuScreen::HandleSelectInput() {
  // An open panel uses up the press: it closes, and the entry selected behind it is not started.
  if (PanelOpen()) {
    ClosePanels();
    return;
  }
  switch (_selections->CurrentSelection()) {
    case MenuSelections::Selection::Continue:
      _controller->LoadSavedGame();
      break;
    case MenuSelections::Selection::NewGame:
      // A new game is level 1 with no saved data and no delay.
      _controller->LoadLevel(1, nullptr, 0.0f);
      break;
    case MenuSelections::Selection::HighScore:
      ShowHighScore();
      break;
    case MenuSelections::Selection::Tutorial:
      ShowTutorial();
      break;
  }
}

void MenuScreen::HandleBackInput() {
  ClosePanels();
}

void MenuScreen::ShowHighScore() {
  if (_highScore != nullptr) _highScore->SetActive(true);
}

void MenuScreen::ShowTutorial() {
  // The page is set before the panel is shown, so reopening the tutorial starts at its first page
  // and not where it was left.
  if (_tutorialPages != nullptr) _tutorialPages->ShowPage(0);
  if (_tutorial != nullptr) _tutorial->SetActive(true);
}

bool MenuScreen::PanelOpen() const {
  return (_highScore != nullptr && _highScore->activeSelf()) ||
         (_tutorial != nullptr && _tutorial->activeSelf());
}

// Closing is harmless when nothing is open, so Enter, Exit and the back key call it without asking
// PanelOpen.
void MenuScreen::ClosePanels() {
  if (_highScore != nullptr) _highScore->SetActive(false);
  if (_tutorial != nullptr) _tutorial->SetActive(false);
}

void MenuScreen::HandleQuit() {
  engine().Quit();
}

// A pointer added to Wire needs a line here too, or a cloned screen would go on using the
// original's object.
void MenuScreen::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_controller);
  map.Remap(_phoneButtons);
  map.Remap(_menuView);
  map.Remap(_selections);
  map.Remap(_highScore);
  map.Remap(_tutorial);
  map.Remap(_tutorialPages);
}

}  // namespace kolo
