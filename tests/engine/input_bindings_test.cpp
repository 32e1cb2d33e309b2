// controls.json: the player's keys and pad buttons and their faults; the built-in keys.

#include "engine/input_bindings.hpp"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "engine/input_actions.hpp"

namespace kolo::engine {
namespace {

// Returns the lines logged by this one call. They are copied into strings because a string_view
// may not outlive the callback. The bindings keep what was read, so a second call on the same
// object adds to the first.
std::vector<std::string> ReadLogged(InputBindings& bindings, std::string_view json) {
  std::vector<std::string> log;
  bindings.Read(json, [&log](std::string_view line) { log.emplace_back(line); });
  return log;
}

// ActionOf gives a null pointer for a key that plays nothing. As an optional, that case can be
// compared with std::nullopt, and no test dereferences null.
std::optional<Action> Of(const InputBindings& b, SDL_Scancode key) {
  const Action* action = b.ActionOf(key);
  return action != nullptr ? std::optional<Action>(*action) : std::nullopt;
}

TEST(InputBindings, KeysAndPadButtonsPlayTheGamesKeysAndTheBuiltInOnesStay) {
  // The first key given plays Setting and the second Exit.
  InputBindings b(SDL_SCANCODE_M, SDL_SCANCODE_Q);
  const auto log = ReadLogged(b, R"({"keyboard": {"up": "W", "left": "A", "right": "D",
                                                  "select": ["Space", "Keypad Enter"]},
                                     "pad": {"select": "x", "exit": "y"}})");
  // The message after << is evaluated only when the check fails, so log[0] is never read from an
  // empty log.
  EXPECT_TRUE(log.empty()) << log[0];
  EXPECT_EQ(Of(b, SDL_SCANCODE_W), Action::Up);
  EXPECT_EQ(Of(b, SDL_SCANCODE_A), Action::Left);
  // Space plays Center when nothing binds it. A binding takes the key over, while the built-in
  // keys of the target action stay: Return still selects below.
  EXPECT_EQ(Of(b, SDL_SCANCODE_SPACE), Action::Select) << "bound: no longer the centre key";
  EXPECT_EQ(Of(b, SDL_SCANCODE_KP_ENTER), Action::Select);
  EXPECT_EQ(Of(b, SDL_SCANCODE_UP), Action::Up) << "the arrows still work";
  EXPECT_EQ(Of(b, SDL_SCANCODE_RETURN), Action::Select);
  EXPECT_EQ(Of(b, SDL_SCANCODE_Z), std::nullopt);
  // Looks for one pair in the list. It shows that a button plays an action, not that it plays
  // nothing else; PadActions below gives the full answer.
  auto bound = [&b](SDL_GameControllerButton button, Action action) {
    for (const auto& p : b.padButtons()) {
      if (p.button == button && p.action == action) return true;
    }
    return false;
  };
  EXPECT_TRUE(bound(SDL_CONTROLLER_BUTTON_X, Action::Select));
  EXPECT_TRUE(bound(SDL_CONTROLLER_BUTTON_Y, Action::Exit));
  EXPECT_TRUE(bound(SDL_CONTROLLER_BUTTON_A, Action::Select)) << "A still selects";
  EXPECT_TRUE(bound(SDL_CONTROLLER_BUTTON_BACK, Action::Setting));
  // Describe tells of the player's own bindings and leaves out built-in ones such as the arrows
  // and pad A. Keys and pad buttons of one action share a line, keys first, with "pad" before a
  // button's name.
  const std::vector<std::string> shown = b.Describe();
  const std::vector<std::string> expected{"Up: W", "Left: A", "Right: D",
                                          "Select: Space, Keypad Enter, pad x", "Exit: pad y"};
  EXPECT_EQ(shown, expected);
}

/// The actions pad button `button` plays, in the bindings' order.
std::vector<Action> PadActions(const InputBindings& b, SDL_GameControllerButton button) {
  // Collects every match instead of stopping at the first, so comparing the result with a list of
  // one action also proves that the button has no second one.
  std::vector<Action> actions;
  for (const auto& p : b.padButtons()) {
    if (p.button == button) actions.push_back(p.action);
  }
  return actions;
}

TEST(InputBindings, APadButtonBoundPlaysItsNewActionInsteadOfItsOwnAsAKeyDoes) {
  // A and B swapped, as a player used to the other layout of buttons sets them: before,
  // each then played select and back at once, so nothing could be swapped.
  InputBindings b(SDL_SCANCODE_M, SDL_SCANCODE_Q);
  const auto log = ReadLogged(b, R"({"pad": {"select": "b", "back": ["a", "x"]}})");
  EXPECT_TRUE(log.empty()) << log[0];
  // B must have lost its built-in action as well as gained select; a leftover pair would make the
  // list two long.
  EXPECT_EQ(PadActions(b, SDL_CONTROLLER_BUTTON_B), std::vector<Action>{Action::Select});
  EXPECT_EQ(PadActions(b, SDL_CONTROLLER_BUTTON_A), std::vector<Action>{Action::Back});
  EXPECT_EQ(PadActions(b, SDL_CONTROLLER_BUTTON_X), std::vector<Action>{Action::Back});
  EXPECT_EQ(PadActions(b, SDL_CONTROLLER_BUTTON_START), std::vector<Action>{Action::Select})
      << "the other built-in buttons keep working";
  // The last binding of a button wins, as for a key.
  ReadLogged(b, R"({"pad": {"setting": "x"}})");
  // The second Read moved x from back to setting, and the swap of a and b from the first Read is
  // still there. Describe follows: x has left the Back line for one of its own.
  EXPECT_EQ(PadActions(b, SDL_CONTROLLER_BUTTON_X), std::vector<Action>{Action::Setting});
  const std::vector<std::string> expected{"Select: pad b", "Back: pad a", "Setting: pad x"};
  EXPECT_EQ(b.Describe(), expected);
}

// A faulty controls file and the exact line it must log.
struct Fault {
  const char* json;
  const char* line;
};

TEST(InputBindings, EachBadEntryIsOneLineAndTheRestStillApply) {
  // clang-format off
  const Fault faults[] = {
      {R"({"keyboard": {"jump": "W"}})",
       "controls.json: keyboard.jump: no such action (up, down, left, right, select, back, setting, exit); skipped"},
      {R"({"keyboard": {"up": "NoSuchKey"}})",
       "controls.json: keyboard.up: \"NoSuchKey\" is not an SDL key name; the default stays"},
      {R"({"keyboard": {"up": 7}})",
       "controls.json: keyboard.up: 7 is not an SDL key name; the default stays"},
      {R"({"pad": {"back": "trigger"}})",
       "controls.json: pad.back: \"trigger\" is not an SDL pad button; the default stays"},
      {R"({"mouse": {}})",              "controls.json: unknown section \"mouse\" (keyboard, pad); skipped"},
      {R"({"pad": ["a"]})",             "controls.json: pad is not an object; skipped"},
      {R"([1, 2])",                     "controls.json: not a JSON object; the default controls stay"},
  };
  // clang-format on
  for (const Fault& f : faults) {
    // New bindings for each case, so that an entry wrongly accepted in one can't show up in the
    // Describe check of the next.
    InputBindings b(SDL_SCANCODE_M, SDL_SCANCODE_Q);
    const auto log = ReadLogged(b, f.json);
    // An ASSERT, because log[0] below needs a line to read. Exactly one line also means that a
    // fault isn't reported twice.
    ASSERT_EQ(log.size(), 1u) << f.json;
    EXPECT_EQ(log[0], f.line);
    EXPECT_TRUE(b.Describe().empty()) << f.json;
  }
  InputBindings b(SDL_SCANCODE_M, SDL_SCANCODE_Q);
  const auto log =
      ReadLogged(b, R"({"keyboard": {"up": ["W", "Nope"], "jump": "J", "down": "S"}})");
  // The two faults are "Nope" and "jump". W stands in the same list as "Nope" and still applies,
  // and so does "down", whose entry is good.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(Of(b, SDL_SCANCODE_W), Action::Up);
  EXPECT_EQ(Of(b, SDL_SCANCODE_S), Action::Down);
  // The text ends in the middle of an object, so parsing fails as a whole. The test looks for a
  // part of the message rather than all of it, and makes sure that no line break slips into the
  // single log line.
  const auto broken = ReadLogged(b, "{\"keyboard\": {");
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_NE(broken[0].find("the default controls stay"), std::string::npos) << broken[0];
  EXPECT_EQ(broken[0].find('\n'), std::string::npos);
}

// The four keys given to the constructor play Setting, Exit, No and Layout, in that order. The
// keys in the table not given there, such as Escape, the digits and the keypad, have the same
// action in any layout.
TEST(InputBindings, TheBuiltInKeysPlayTheKeypadAndTheKeyboardsExtras) {
  // Another keyboard layout.
  InputBindings b(SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_P);
  // clang-format off
  const std::pair<SDL_Scancode, Action> keys[] = {
      {SDL_SCANCODE_ESCAPE, Action::Back},     {SDL_SCANCODE_BACKSPACE, Action::Back},
      {SDL_SCANCODE_AC_BACK, Action::Back},    {SDL_SCANCODE_SPACE, Action::Center},
      {SDL_SCANCODE_SEMICOLON, Action::Setting}, {SDL_SCANCODE_A, Action::Exit},
      {SDL_SCANCODE_B, Action::No},            {SDL_SCANCODE_1, Action::Number1},
      {SDL_SCANCODE_9, Action::Number9},       {SDL_SCANCODE_0, Action::Number0},
      {SDL_SCANCODE_KP_4, Action::Number4},    {SDL_SCANCODE_KP_0, Action::Number0},
      {SDL_SCANCODE_PERIOD, Action::Dot},      {SDL_SCANCODE_KP_PERIOD, Action::Dot},
      {SDL_SCANCODE_MINUS, Action::VolumeDown}, {SDL_SCANCODE_KP_PLUS, Action::VolumeUp},
      {SDL_SCANCODE_P, Action::Layout},
  };
  // clang-format on
  for (const auto& [key, action] : keys)
    EXPECT_EQ(Of(b, key), action) << SDL_GetScancodeName(key);
  // The constructor was given the semicolon for Setting and P for Layout, so M and L must be left
  // with no action instead of keeping one as a second key.
  EXPECT_EQ(Of(b, SDL_SCANCODE_M), std::nullopt) << "M is the setting key only where it stands";
  EXPECT_EQ(Of(b, SDL_SCANCODE_L), std::nullopt) << "L is the layout key only where it stands";
}

}  // namespace
}  // namespace kolo::engine
