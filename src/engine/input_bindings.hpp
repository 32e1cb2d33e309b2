#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kolo::engine {

/// Which keyboard keys and pad buttons play the handset's keys. Every action has a key
/// the game reads (its own scancode: the arrows, Return, Escape, M, Q); a binding makes
/// another keyboard key or a pad button play it too, so the built-in keys always keep
/// working.
///
/// The player's bindings come from "controls.json" in the data folder:
///
///     { "keyboard": { "up": "W", "left": "A", "down": "S", "right": "D",
///                     "select": ["Space", "Keypad Enter"] },
///       "pad":      { "select": "x", "back": "y" } }
///
/// Actions: up, down, left, right, select, back, setting, exit. Keyboard keys by their
/// SDL names ("W", "Space", "Left Shift"), pad buttons by SDL's ("a", "b", "x", "y",
/// "back", "start", "leftshoulder", "dpup", ...). A value is one name or a list of them.
class InputBindings {
 public:
  struct Action {
    const char* name;
    SDL_Scancode gameKey;
  };
  struct KeyBinding {
    SDL_Scancode from;
    SDL_Scancode to;
  };
  struct PadBinding {
    SDL_GameControllerButton button;
    SDL_Scancode to;
  };

  /// The game's own keys: `settingKey` and `exitKey` where the keyboard layout puts M
  /// and Q. Pads: the d-pad as the arrows, A and Start select, B back, Back setting.
  InputBindings(SDL_Scancode settingKey, SDL_Scancode exitKey);

  /// Adds the bindings of a controls.json text. Each entry that cannot be used (an
  /// unknown action or name, a value of the wrong kind) is skipped with one line to
  /// `log`, and the rest still apply; a text that is no JSON object is one line and no
  /// change.
  void Read(std::string_view json, const std::function<void(std::string_view)>& log);

  /// The game's key that `key` plays (`key` itself when it is bound to nothing).
  SDL_Scancode Translate(SDL_Scancode key) const;
  const std::vector<Action>& actions() const { return _actions; }
  const std::vector<KeyBinding>& keys() const { return _keys; }
  const std::vector<PadBinding>& padButtons() const { return _pads; }

  /// One line per action naming what plays it besides its own key, for the tutorial
  /// ("Up: W, pad dpup"); only actions with bindings beyond the built-in ones.
  std::vector<std::string> Describe() const;

 private:
  std::vector<Action> _actions;
  std::vector<KeyBinding> _keys;
  std::vector<PadBinding> _pads;
  std::size_t _builtInPads = 0;
};

}  // namespace kolo::engine
