#pragma once

#include "engine/component.hpp"
#include "engine/routine.hpp"

namespace kolo::engine {
class AudioClip;
class SceneObject;
}  // namespace kolo::engine

namespace kolo {

class MenuScreen;
class MenuSelection;

/// The menu's list of four entries (Continue, New game, High score, Tutorial, top to
/// bottom) with one highlighted. Moving wraps around and skips Continue when no saved
/// game is offered. A tap on an entry highlights it and, one frame later, applies the
/// highlighted entry through the menu screen.
class MenuSelections : public engine::Cloneable<MenuSelections> {
 public:
  /// The entries by value.
  enum class Selection : int { Continue = 0, NewGame = 1, HighScore = 2, Tutorial = 3 };

  MenuSelections() = default;
  MenuSelections(const MenuSelections&) = default;

  /// Scene set-up: the four entries, the screen that applies a choice and the tap sound
  /// (may be null).
  void Wire(MenuSelection* continueEntry, MenuSelection* newGame, MenuSelection* highScore,
            MenuSelection* tutorial, MenuScreen* menuScreen,
            const engine::AudioClip* quickSelectSound);

  /// Whether Continue is offered; public as the scene may read it.
  bool _canContinue = false;

  /// Stores `canContinue`, shows the Continue entry exactly when it is true, then
  /// highlights Continue when true and New game when false.
  void Setup(bool canContinue);
  /// Un-highlights the four entries, then highlights `selection` (New game when null).
  void SetCurrentSelection(MenuSelection* selection);
  void MoveSelectionUp();
  void MoveSelectionDown();
  /// The highlighted entry's value; New game when none is, or another object.
  Selection CurrentSelection() const;
  /// A tap on `tapped` (a menu entry's object, or anything else): highlights the entry
  /// if it is one, plays the tap sound at 0.5, and one frame later applies the
  /// highlighted entry (a newer tap replaces a pending one).
  void QuickSelect(engine::SceneObject* tapped);

  MenuSelection* currentSelection() const { return _currentSelection; }

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine ApplyNextFrame();
  /// The entry above Continue's or New game's place when nothing is highlighted.
  MenuSelection* FirstEntry() const;

  MenuSelection* _continue = nullptr;
  MenuSelection* _newgame = nullptr;
  MenuSelection* _highscore = nullptr;
  MenuSelection* _tutorial = nullptr;
  MenuScreen* _menuScreen = nullptr;
  const engine::AudioClip* _quickSelectSound = nullptr;
  MenuSelection* _currentSelection = nullptr;
};

}  // namespace kolo
