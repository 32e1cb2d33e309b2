#pragma once

namespace kolo {

/// A screen of the game: it owns the keypad (all keys but the setting key) while shown.
class IScreen {
 public:
  virtual ~IScreen() = default;
  /// Shows the screen and binds its keys.
  virtual void Enter() = 0;
  /// Unbinds and disables the keys and hides the screen.
  virtual void Exit() = 0;
};

}  // namespace kolo
