/*
 * Keeps which action each key and pad button plays: the constructor fills in the built-in
 * controls, and Read lays those of controls.json over them. Keys live in a table indexed by
 * scancode, so a later binding replaces an earlier one, while pad buttons live in a list with the
 * built-in ones first. Bindings from the file are also kept recognisable, so that Describe can
 * list just those. Read reports each entry it cannot use through `log` and goes on with the next.
 */
#include "engine/input_bindings.hpp"

#include <SDL_keyboard.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "store/bounded_json.hpp"
#include "store/line_text.hpp"

namespace kolo::engine {

namespace {

// The match is exact, case included. The pointer leads into `actions` and holds only while that
// vector is unchanged.
const InputBindings::NamedAction* FindAction(const std::vector<InputBindings::NamedAction>& actions,
                                             std::string_view name) {
  auto found = std::find_if(actions.begin(), actions.end(),
                            [&](const InputBindings::NamedAction& a) { return name == a.name; });
  return found == actions.end() ? nullptr : &*found;
}

// The action's name comes from the file and is quoted for the log; the section needs none, as Read
// has by then matched it to one of its two known names.
std::string Entry(std::string_view section, std::string_view action) {
  return "controls.json: " + std::string(section) + "." + QuoteForLine(action) + ": ";
}

}  // namespace

InputBindings::InputBindings(SDL_Scancode settingKey, SDL_Scancode exitKey, SDL_Scancode noKey,
                             SDL_Scancode layoutKey) {
  using A = engine::Action;
  _actions = {{"up", A::Up},           {"down", A::Down},     {"left", A::Left},
              {"right", A::Right},     {"select", A::Select}, {"back", A::Back},
              {"setting", A::Setting}, {"exit", A::Exit}};
  _pads = {{SDL_CONTROLLER_BUTTON_DPAD_UP, A::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, A::Down},
           {SDL_CONTROLLER_BUTTON_DPAD_LEFT, A::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, A::Right},
           {SDL_CONTROLLER_BUTTON_A, A::Select},       {SDL_CONTROLLER_BUTTON_START, A::Select},
           {SDL_CONTROLLER_BUTTON_B, A::Back},         {SDL_CONTROLLER_BUTTON_BACK, A::Setting}};
  // Marks where the built-in buttons end in `_pads`; whatever BindPad appends lies at or after
  // this index.
  _builtInPads = _pads.size();
  for (std::size_t i = 0; i < kActionCount; ++i)
    _actionValues[i] = static_cast<engine::Action>(i);
  // -1 stands for a key that plays nothing; ActionOf turns it into null.
  _actionOfKey.fill(-1);
  // clang-format off
  const KeyBinding builtIn[] = {
      {SDL_SCANCODE_UP, A::Up},           {SDL_SCANCODE_DOWN, A::Down},
      {SDL_SCANCODE_LEFT, A::Left},       {SDL_SCANCODE_RIGHT, A::Right},
      {SDL_SCANCODE_RETURN, A::Select},   {SDL_SCANCODE_KP_ENTER, A::Select},
      {SDL_SCANCODE_ESCAPE, A::Back},     {SDL_SCANCODE_BACKSPACE, A::Back},
      {SDL_SCANCODE_AC_BACK, A::Back},    {SDL_SCANCODE_SPACE, A::Center},
      {settingKey, A::Setting},           {exitKey, A::Exit},
      {noKey, A::No},                     {layoutKey, A::Layout},
      {SDL_SCANCODE_0, A::Number0},       {SDL_SCANCODE_KP_0, A::Number0},
      {SDL_SCANCODE_PERIOD, A::Dot},      {SDL_SCANCODE_KP_PERIOD, A::Dot},
      {SDL_SCANCODE_MINUS, A::VolumeDown}, {SDL_SCANCODE_KP_MINUS, A::VolumeDown},
      {SDL_SCANCODE_EQUALS, A::VolumeUp}, {SDL_SCANCODE_KP_PLUS, A::VolumeUp},
  };
  // clang-format on
  for (const KeyBinding& k : builtIn)
    Bind(k.key, k.action);
  // SDL numbers 1..9 in a row and 0 after them, on the main keys and the keypad alike.
  for (int digit = 1; digit <= 9; ++digit) {
    // Bound after the table above, so the digits win: a `settingKey` of SDL_SCANCODE_5 would end
    // up playing Number5.
    Bind(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + digit - 1), NumberAction(digit));
    Bind(static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + digit - 1), NumberAction(digit));
  }
}

// Keys outside SDL's range are dropped without a word, which keeps the table index valid. Passing
// SDL_SCANCODE_UNKNOWN to the constructor therefore leaves that action without that key.
void InputBindings::Bind(SDL_Scancode key, engine::Action action) {
  if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES) return;
  _actionOfKey[key] = static_cast<std::int8_t>(action);
}

void InputBindings::BindPad(SDL_GameControllerButton button, engine::Action action) {
  // As a key: a bound button plays its new action instead of what it played before.
  for (std::size_t i = _pads.size(); i-- > 0;) {
    // The loop runs from the back so that an erase does not shift entries still to be looked at.
    if (_pads[i].button != button) continue;
    _pads.erase(_pads.begin() + static_cast<std::ptrdiff_t>(i));
    // Keeps the mark on the first binding from the file. Binding A to Back removes index 4 of the
    // 8 built-in entries, the mark falls to 7, and the new entry lands at index 7, where Describe
    // finds it.
    if (i < _builtInPads) --_builtInPads;
  }
  _pads.push_back({button, action});
}

// Returns a pointer into `_actionValues`, which is indexed by the action's number, so null can
// mean "not bound". Binding the key anew does not change what an earlier pointer shows.
const engine::Action* InputBindings::ActionOf(SDL_Scancode key) const {
  if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES) return nullptr;
  const int index = _actionOfKey[key];
  return index < 0 ? nullptr : &_actionValues[static_cast<std::size_t>(index)];
}

// Bindings are added to the defaults, not put in their place: giving "left" another key leaves the
// arrow key playing Left too. Only a key or button the file names itself loses its old action.
void InputBindings::Read(std::string_view json, const std::function<void(std::string_view)>& log) {
  BoundedJson<nlohmann::json> parsed = ParseBoundedJson(json);
  // Nothing has been bound yet at this point, so a broken file leaves the controls as they were.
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
      const NamedAction* action = FindAction(_actions, name);
      if (action == nullptr) {
        log(Entry(section, name) +
            "no such action (up, down, left, right, select, back, "
            "setting, exit); skipped");
        continue;
      }
      // A lone value is wrapped in an array so that "up": "W" and "up": ["W", "I"] take the same
      // path. An empty array binds nothing.
      const nlohmann::json names = value.is_array() ? value : nlohmann::json::array({value});
      for (const nlohmann::json& one : names) {
        // Anything but a string becomes empty text, which the checks below reject and log in its
        // JSON form.
        const std::string text = one.is_string() ? one.get<std::string>() : std::string();
        if (keyboard) {
          const SDL_Scancode key = SDL_GetScancodeFromName(text.c_str());
          if (text.empty() || key == SDL_SCANCODE_UNKNOWN) {
            log(Entry(section, name) + QuoteForLine(one.dump()) +
                " is not an SDL key name; the default stays");
            continue;
          }
          // Remembered for Describe; the built-in keys go straight to Bind and are not in this
          // list.
          _keys.push_back({key, action->action});
          // The last binding of a key wins, as a later line of the file would.
          Bind(key, action->action);
        } else {
          const SDL_GameControllerButton button =
              SDL_GameControllerGetButtonFromString(text.c_str());
          if (text.empty() || button == SDL_CONTROLLER_BUTTON_INVALID) {
            log(Entry(section, name) + QuoteForLine(one.dump()) +
                " is not an SDL pad button; the default stays");
            continue;
          }
          BindPad(button, action->action);
        }
      }
    }
  }
}

// One line for each action the file gave a key or button, in the order of `_actions`. With the key
// Z and the pad's B bound to select, the line reads "Select: Z, pad b".
std::vector<std::string> InputBindings::Describe() const {
  std::vector<std::string> lines;
  for (const NamedAction& action : _actions) {
    std::string line;
    for (const KeyBinding& k : _keys) {
      if (k.action != action.action) continue;
      line += (line.empty() ? "" : ", ") + std::string(SDL_GetScancodeName(k.key));
    }
    // Starts past the built-in buttons, so only those bound by BindPad are listed.
    for (std::size_t i = _builtInPads; i < _pads.size(); ++i) {
      if (_pads[i].action != action.action) continue;
      line += (line.empty() ? "pad " : ", pad ") +
              std::string(SDL_GameControllerGetStringForButton(_pads[i].button));
    }
    if (line.empty()) continue;
    std::string title = action.name;
    // Plain ASCII arithmetic, which relies on the names set in the constructor starting with a
    // lower-case letter.
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
    lines.push_back(title + ": " + line);
  }
  return lines;
}

}  // namespace kolo::engine
