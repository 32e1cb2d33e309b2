/*
 * Keeps one highlight among four menu entries and moves it around a fixed ring by comparing
 * pointers. Moves, taps and Setup go through SetCurrentSelection, which clears the four entries
 * before lighting one. A tap changes the highlight at once but leaves acting on it to a routine
 * that calls the menu screen a frame later. Wire must come before Setup, which picks its entry
 * from the wired pointers.
 */
#include "flow/menu_selections.hpp"

#include "engine/clone_map.hpp"
#include "engine/scene_object.hpp"
#include "flow/menu_screen.hpp"
#include "flow/menu_selection.hpp"
#include "presentation/global_audio_source.hpp"

namespace kolo {

namespace {
constexpr float kQuickSelectVolume = 0.5f;
}  // namespace

void MenuSelections::Wire(MenuSelection* continueEntry, MenuSelection* newGame,
                          MenuSelection* highScore, MenuSelection* tutorial, MenuScreen* menuScreen,
                          const engine::AudioClip* quickSelectSound) {
  _continue = continueEntry;
  _newgame = newGame;
  _highscore = highScore;
  _tutorial = tutorial;
  _menuScreen = menuScreen;
  _quickSelectSound = quickSelectSound;
}

void MenuSelections::Setup(bool canContinue) {
  _canContinue = canContinue;
  if (_continue != nullptr) _continue->object().SetActive(canContinue);
  SetCurrentSelection(canContinue ? _continue : _newgame);
}

void MenuSelections::SetCurrentSelection(MenuSelection* selection) {
  for (MenuSelection* entry : {_continue, _newgame, _highscore, _tutorial}) {
    if (entry != nullptr) entry->SetSelectedState(false);
  }
  // The fallback also covers Setup(true) with no Continue entry wired: New game is then
  // highlighted instead of nothing.
  _currentSelection = selection != nullptr ? selection : _newgame;
  if (_currentSelection != nullptr) _currentSelection->SetSelectedState(true);
}

MenuSelection* MenuSelections::FirstEntry() const {
  return _canContinue ? _continue : _newgame;
}

void MenuSelections::MoveSelectionUp() {
  // This value stands when nothing is highlighted or the highlight is outside the four entries, so
  // the move then lands on the first offered entry.
  MenuSelection* next = FirstEntry();
  if (_currentSelection == nullptr) {
  } else if (_currentSelection == _continue) {
    next = _tutorial;
  } else if (_currentSelection == _newgame) {
    // Continue is inactive without a saved game, so up from New game wraps to Tutorial; otherwise
    // the wrap happens one step later, from Continue.
    next = _canContinue ? _continue : _tutorial;
  } else if (_currentSelection == _highscore) {
    next = _newgame;
  } else if (_currentSelection == _tutorial) {
    next = _highscore;
  }
  SetCurrentSelection(next);
}

void MenuSelections::MoveSelectionDown() {
  MenuSelection* next = FirstEntry();
  if (_currentSelection == nullptr) {
  } else if (_currentSelection == _continue) {
    next = _newgame;
  } else if (_currentSelection == _newgame) {
    next = _highscore;
  } else if (_currentSelection == _highscore) {
    next = _tutorial;
  } else if (_currentSelection == _tutorial) {
    next = _canContinue ? _continue : _newgame;
  }
  SetCurrentSelection(next);
}

MenuSelections::Selection MenuSelections::CurrentSelection() const {
  if (_currentSelection == nullptr) return Selection::NewGame;
  if (_currentSelection == _continue) return Selection::Continue;
  if (_currentSelection == _highscore) return Selection::HighScore;
  if (_currentSelection == _tutorial) return Selection::Tutorial;
  return Selection::NewGame;
}

void MenuSelections::QuickSelect(engine::SceneObject* tapped) {
  if (tapped != nullptr) {
    if (auto* entry = tapped->GetComponent<MenuSelection>()) SetCurrentSelection(entry);
  }
  if (_quickSelectSound != nullptr) {
    PlayOneShotThroughGlobalSource(_quickSelectSound, kQuickSelectVolume);
  }
  // StopAllRoutines stops only this object's sequences: keep nothing else on it.
  object().StopAllRoutines();
  object().StartRoutine(ApplyNextFrame());
}

engine::Routine MenuSelections::ApplyNextFrame() {
  co_await engine::NextFrame{};
  if (_menuScreen != nullptr) _menuScreen->HandleSelectInput();
}

void MenuSelections::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_continue);
  map.Remap(_newgame);
  map.Remap(_highscore);
  map.Remap(_tutorial);
  map.Remap(_menuScreen);
  // Must be mapped along with the entries, because moves and CurrentSelection compare it with them
  // by address. Left on the source's entry it would match none, and CurrentSelection would report
  // New game.
  map.Remap(_currentSelection);
}

}  // namespace kolo
