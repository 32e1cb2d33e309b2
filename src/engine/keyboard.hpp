#pragma once

#include <SDL_scancode.h>

#include <bitset>

namespace kolo::engine {

/// Keyboard state by physical key (SDL scancode), fed from the window's key events, and
/// from the gamepads, which hold keys in a layer of their own: a key is held while the
/// keyboard or a pad holds it, so neither source lets go of the other's.
class Keyboard {
 public:
  using PadKeys = std::bitset<SDL_NUM_SCANCODES>;

  /// True while the key is down (on the keyboard or a pad).
  bool IsHeld(SDL_Scancode key) const { return InRange(key) && (_held[key] || _padHeld[key]); }
  /// True in the frame in which the key went down (key repeats do not count).
  bool WasPressed(SDL_Scancode key) const { return InRange(key) && _pressed[key]; }

  /// A key event of the window (the engine feeds them; so may a test).
  void KeyDown(SDL_Scancode key, bool repeat) {
    if (!InRange(key)) return;
    if (!repeat && !IsHeld(key)) _pressed[key] = true;
    _held[key] = true;
  }
  /// The keys the pads hold now, all at once; a key newly held by them counts as
  /// pressed unless the keyboard held it already.
  void SetPadKeys(const PadKeys& held) {
    _pressed |= held & ~(_held | _padHeld);
    _padHeld = held;
  }
  void KeyUp(SDL_Scancode key) {
    if (InRange(key)) _held[key] = false;
  }

 private:
  friend class Engine;
  friend class Gamepads;

  // Frame bookkeeping: clears the pressed-this-frame marks.
  void BeginFrame() { _pressed.reset(); }
  // Focus lost: the key-up events will go elsewhere, so nothing stays held.
  void ReleaseAll() {
    _held.reset();
    _padHeld.reset();
  }
  void ReleasePad() { _padHeld.reset(); }

  static bool InRange(SDL_Scancode key) {
    return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES;
  }

  std::bitset<SDL_NUM_SCANCODES> _held;
  PadKeys _padHeld;
  std::bitset<SDL_NUM_SCANCODES> _pressed;
};

}  // namespace kolo::engine
