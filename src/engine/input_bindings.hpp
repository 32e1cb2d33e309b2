#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input_actions.hpp"

namespace kolo::engine {

/// Which keyboard keys and pad buttons play which action (input_actions.hpp). Built in:
/// the arrows; Return and Keypad Enter select; Escape, Backspace and the system's back key
/// are back; M the setting, Q the exit and N the "no" key where the keyboard layout puts
/// them; Space the centre key; the digits and the keypad's digits the number keys; period
/// and the keypad's period the dot key; - and the keypad's - the volume down, = and the
/// keypad's + the volume up. Pads: the d-pad as the arrows, A and Start select, B back,
/// Back the setting.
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
/// A bound key or pad button plays its action instead of its own (the last binding of one
/// wins); the other built-in keys and buttons always keep working.
class InputBindings {
 public:
  /// One of the eight actions controls.json names.
  struct NamedAction {
    const char* name;
    engine::Action action;
  };
  /// A keyboard key of controls.json and the action it plays.
  struct KeyBinding {
    SDL_Scancode key;
    engine::Action action;
  };
  /// A pad button and the action it plays.
  struct PadBinding {
    SDL_GameControllerButton button;
    engine::Action action;
  };

  /// The built-in keys and pad buttons; `settingKey`, `exitKey` and `noKey` are M, Q and
  /// N where the keyboard layout puts them.
  InputBindings(SDL_Scancode settingKey, SDL_Scancode exitKey, SDL_Scancode noKey = SDL_SCANCODE_N,
                SDL_Scancode layoutKey = SDL_SCANCODE_L);

  /// Adds the bindings of a controls.json text. Each entry that cannot be used (an
  /// unknown action or name, a value of the wrong kind) is skipped with one line to
  /// `log`, and the rest still apply; a text that is no JSON object is one line and no
  /// change.
  void Read(std::string_view json, const std::function<void(std::string_view)>& log);

  /// The action `key` plays, or nullptr when it plays none. The pointer stays valid for
  /// the life of the bindings.
  const engine::Action* ActionOf(SDL_Scancode key) const;
  const std::vector<NamedAction>& actions() const { return _actions; }
  /// The keyboard keys controls.json bound, in the file's order.
  const std::vector<KeyBinding>& keys() const { return _keys; }
  /// Every pad button and the action it plays, each button once: the built-in ones
  /// first.
  const std::vector<PadBinding>& padButtons() const { return _pads; }

  /// One line per action naming what plays it besides its own key, for the tutorial
  /// ("Up: W, pad dpup"); only actions with bindings beyond the built-in ones.
  std::vector<std::string> Describe() const;

 private:
  void Bind(SDL_Scancode key, engine::Action action);
  void BindPad(SDL_GameControllerButton button, engine::Action action);

  std::vector<NamedAction> _actions;
  std::vector<KeyBinding> _keys;
  std::vector<PadBinding> _pads;
  std::size_t _builtInPads = 0;
  // The action of every key, -1 for none: the built-in table, then the bindings over it.
  std::array<std::int8_t, SDL_NUM_SCANCODES> _actionOfKey{};
  std::array<engine::Action, kActionCount> _actionValues{};
};

}  // namespace kolo::engine
