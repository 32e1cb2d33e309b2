#pragma once

#include <SDL_scancode.h>

#include <bitset>

namespace kolo::engine {

/// The keyboard's physical keys (SDL scancodes), fed from the window's key events. What a
/// key means to the game is its action (input_actions.hpp, as InputBindings maps it);
/// this class knows keys alone.
class Keyboard {
 public:
  /// True while the key is down.
  bool IsHeld(SDL_Scancode key) const { return InRange(key) && _held[key]; }
  /// True in the frame in which the key went down (key repeats do not count), even when
  /// it came up again within the frame.
  bool WasPressed(SDL_Scancode key) const { return InRange(key) && _pressed[key]; }

  /// A key event of the window (the engine feeds them; so may a test).
  void KeyDown(SDL_Scancode key, bool repeat) {
    if (!InRange(key)) return;
    if (!repeat && !_held[key]) _pressed[key] = true;
    _held[key] = true;
  }
  /// A key going up that never went down changes nothing.
  void KeyUp(SDL_Scancode key) {
    if (!InRange(key)) return;
    _held[key] = false;
  }

 private:
  friend class Engine;

  // Frame bookkeeping: clears the pressed-this-frame marks.
  void BeginFrame() { _pressed.reset(); }
  // Focus lost: the key-up events will go elsewhere, so nothing stays held.
  void ReleaseAll() { _held.reset(); }

  static bool InRange(SDL_Scancode key) {
    return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES;
  }

  std::bitset<SDL_NUM_SCANCODES> _held;
  std::bitset<SDL_NUM_SCANCODES> _pressed;
};

}  // namespace kolo::engine
