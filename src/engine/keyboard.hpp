#pragma once

#include <SDL_scancode.h>

#include <array>
#include <bitset>
#include <cstddef>

namespace kolo::engine {

/// Keyboard state by the game's key (SDL scancode), fed from the window's key events, and
/// from the gamepads, which hold keys in a layer of their own. A game key is held while
/// any physical key playing it (itself, or one bound to it) or a pad holds it, so no
/// source lets go of another's.
class Keyboard {
 public:
  using PadKeys = std::bitset<SDL_NUM_SCANCODES>;

  /// True while the key is down (on the keyboard or a pad).
  bool IsHeld(SDL_Scancode key) const { return InRange(key) && (_held[key] || _padHeld[key]); }
  /// True in the frame in which the key went down (key repeats do not count).
  bool WasPressed(SDL_Scancode key) const { return InRange(key) && _pressed[key]; }

  /// A key event of the window (the engine feeds them; so may a test): the physical key
  /// `key` playing the game's key `plays` (by default itself).
  void KeyDown(SDL_Scancode key, bool repeat) { KeyDown(key, key, repeat); }
  void KeyDown(SDL_Scancode key, SDL_Scancode plays, bool repeat) {
    if (!InRange(key) || !InRange(plays)) return;
    if (!repeat && !IsHeld(plays)) _pressed[plays] = true;
    if (_physical[key]) return;
    _physical[key] = true;
    _plays[key] = plays;
    _held[plays] = true;
  }
  /// The keys the pads hold now, all at once; a key newly held by them counts as
  /// pressed unless the keyboard held it already.
  void SetPadKeys(const PadKeys& held) {
    _pressed |= held & ~(_held | _padHeld);
    _padHeld = held;
  }
  void KeyUp(SDL_Scancode key) {
    if (!InRange(key) || !_physical[key]) return;
    _physical[key] = false;
    const SDL_Scancode plays = _plays[key];
    bool still = false;
    for (std::size_t k = 0; k < _plays.size() && !still; ++k)
      still = _physical[k] && _plays[k] == plays;
    _held[plays] = still;
  }

 private:
  friend class Engine;
  friend class Gamepads;

  // Frame bookkeeping: clears the pressed-this-frame marks.
  void BeginFrame() { _pressed.reset(); }
  // Focus lost: the key-up events will go elsewhere, so nothing stays held.
  void ReleaseAll() {
    _held.reset();
    _physical.reset();
    _padHeld.reset();
  }
  void ReleasePad() { _padHeld.reset(); }

  static bool InRange(SDL_Scancode key) {
    return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES;
  }

  std::bitset<SDL_NUM_SCANCODES> _held;
  /// Physical keys down, and the game key each plays.
  std::bitset<SDL_NUM_SCANCODES> _physical;
  std::array<SDL_Scancode, SDL_NUM_SCANCODES> _plays{};
  PadKeys _padHeld;
  std::bitset<SDL_NUM_SCANCODES> _pressed;
};

}  // namespace kolo::engine
