/*
 * Keeps two binding tables, physical keys to game keys and pad buttons to game keys, next to the
 * list of actions that names the game keys. The constructor fills in the actions and the built-in
 * pad bindings, Read appends the player's own, and Translate and Describe look things up in the
 * result. Because Read only appends, reading a second text adds to the first.
 */
#include "engine/input_bindings.hpp"

#include <SDL_keyboard.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "store/bounded_json.hpp"
#include "store/line_text.hpp"

namespace kolo::engine {

namespace {

// The pointer leads into the vector itself; it stays good during Read because `_actions` is not
// changed after the constructor.
const InputBindings::Action* FindAction(const std::vector<InputBindings::Action>& actions,
                                        std::string_view name) {
  auto found = std::find_if(actions.begin(), actions.end(),
                            [&](const InputBindings::Action& a) { return name == a.name; });
  return found == actions.end() ? nullptr : &*found;
}

std::string Entry(std::string_view section, std::string_view action) {
  return "controls.json: " + std::string(section) + "." + QuoteForLine(action) + ": ";
}

}  // namespace

InputBindings::InputBindings(SDL_Scancode settingKey, SDL_Scancode exitKey) {
  _actions = {{"up", SDL_SCANCODE_UP},         {"down", SDL_SCANCODE_DOWN},
              {"left", SDL_SCANCODE_LEFT},     {"right", SDL_SCANCODE_RIGHT},
              {"select", SDL_SCANCODE_RETURN}, {"back", SDL_SCANCODE_ESCAPE},
              {"setting", settingKey},         {"exit", exitKey}};
  _pads = {{SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_SCANCODE_UP},
           {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_SCANCODE_DOWN},
           {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_SCANCODE_LEFT},
           {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_SCANCODE_RIGHT},
           {SDL_CONTROLLER_BUTTON_A, SDL_SCANCODE_RETURN},
           {SDL_CONTROLLER_BUTTON_START, SDL_SCANCODE_RETURN},
           {SDL_CONTROLLER_BUTTON_B, SDL_SCANCODE_ESCAPE},
           {SDL_CONTROLLER_BUTTON_BACK, settingKey}};
  // Marks where the player's pad bindings begin: the eight above take indices 0 to 7, so Describe
  // starts at 8.
  _builtInPads = _pads.size();
}

void InputBindings::Read(std::string_view json, const std::function<void(std::string_view)>& log) {
  BoundedJson<nlohmann::json> parsed = ParseBoundedJson(json);
  // Nothing has been added yet at this point, so a refused text leaves the tables as they were.
  if (!parsed.value || !parsed.value->is_object()) {
    log("controls.json: " +
        (parsed.value ? std::string("not a JSON object") : QuoteForLine(parsed.error)) +
        "; the default controls stay");
    return;
  }
  for (const auto& [section, table] : parsed.value->items()) {
    const bool keyboard = section == "keyboard";
    if (!keyboard && section != "pad") {
      log("controls.json: unknown section \"" + QuoteForLine(section) +
          "\" (keyboard, pad); skipped");
      continue;
    }
    if (!table.is_object()) {
      log("controls.json: " + section + " is not an object; skipped");
      continue;
    }
    for (const auto& [name, value] : table.items()) {
      const Action* action = FindAction(_actions, name);
      if (action == nullptr) {
        log(Entry(section, name) +
            "no such action (up, down, left, right, select, back, "
            "setting, exit); skipped");
        continue;
      }
      // A single value becomes a list of one, so "W" and ["W"] take the same path. An empty list
      // binds nothing and logs nothing.
      const nlohmann::json names = value.is_array() ? value : nlohmann::json::array({value});
      for (const nlohmann::json& one : names) {
        // Anything but a string turns into empty text, which both branches below refuse with a log
        // line; the other names in the list still apply.
        const std::string text = one.is_string() ? one.get<std::string>() : std::string();
        if (keyboard) {
          const SDL_Scancode key = SDL_GetScancodeFromName(text.c_str());
          if (text.empty() || key == SDL_SCANCODE_UNKNOWN) {
            log(Entry(section, name) + QuoteForLine(one.dump()) +
                " is not an SDL key name; the default stays");
            continue;
          }
          _keys.push_back({key, action->gameKey});
        } else {
          const SDL_GameControllerButton button =
              SDL_GameControllerGetButtonFromString(text.c_str());
          if (text.empty() || button == SDL_CONTROLLER_BUTTON_INVALID) {
            log(Entry(section, name) + QuoteForLine(one.dump()) +
                " is not an SDL pad button; the default stays");
            continue;
          }
          // Added beside the built-in entries, not in their place: with "back": "a", button A
          // holds both Return and Escape, since Gamepads sets the key of every matching entry.
          _pads.push_back({button, action->gameKey});
        }
      }
    }
  }
}

SDL_Scancode InputBindings::Translate(SDL_Scancode key) const {
  // The last binding of a key wins, as a later line of the file would.
  for (auto it = _keys.rbegin(); it != _keys.rend(); ++it) {
    // One step only: the key found is not looked up again, so bindings do not chain.
    if (it->from == key) return it->to;
  }
  return key;
}

std::vector<std::string> InputBindings::Describe() const {
  std::vector<std::string> lines;
  for (const Action& action : _actions) {
    std::string line;
    for (const KeyBinding& k : _keys) {
      // Matching goes by game key, not by action name, so two actions sharing a game key would
      // each list the bindings of both.
      if (k.to != action.gameKey) continue;
      line += (line.empty() ? "" : ", ") + std::string(SDL_GetScancodeName(k.from));
    }
    for (std::size_t i = _builtInPads; i < _pads.size(); ++i) {
      if (_pads[i].to != action.gameKey) continue;
      line += (line.empty() ? "pad " : ", pad ") +
              std::string(SDL_GameControllerGetStringForButton(_pads[i].button));
    }
    if (line.empty()) continue;
    std::string title = action.name;
    // Needs a name starting with a lowercase ASCII letter, as all those set in the constructor do:
    // "up" becomes "Up". With W and dpup bound to it, the line reads "Up: W, pad dpup".
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
    lines.push_back(title + ": " + line);
  }
  return lines;
}

}  // namespace kolo::engine
