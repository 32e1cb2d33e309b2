// controls.json: the player's keys and pad buttons, their faults, and two keys that play
// one game key held together.

#include "engine/input_bindings.hpp"

#include <gtest/gtest.h>

#include "engine/keyboard.hpp"

namespace kolo::engine {
namespace {

// Each line is copied into a string, because the view handed to the callback need not outlive the
// call. The log holds only the faults of this one Read, in the order they were reported.
std::vector<std::string> ReadLogged(InputBindings& bindings, std::string_view json) {
  std::vector<std::string> log;
  bindings.Read(json, [&log](std::string_view line) { log.emplace_back(line); });
  return log;
}

TEST(InputBindings, KeysAndPadButtonsPlayTheGamesKeysAndTheBuiltInOnesStay) {
  // The two keys are the game's own for actions without a fixed key. Below, exit plays Q, and the
  // pad's Back button plays M.
  InputBindings b(SDL_SCANCODE_M, SDL_SCANCODE_Q);
  // An action takes either one name or a list of names, as select does here with two keys.
  const auto log = ReadLogged(b, R"({"keyboard": {"up": "W", "left": "A", "right": "D",
                                                  "select": ["Space", "Keypad Enter"]},
                                     "pad": {"select": "x", "exit": "y"}})");
  // The message is evaluated only when the check fails, and then the log has at least one line, so
  // log[0] is not read from an empty vector.
  EXPECT_TRUE(log.empty()) << log[0];
  EXPECT_EQ(b.Translate(SDL_SCANCODE_W), SDL_SCANCODE_UP);
  EXPECT_EQ(b.Translate(SDL_SCANCODE_A), SDL_SCANCODE_LEFT);
  EXPECT_EQ(b.Translate(SDL_SCANCODE_SPACE), SDL_SCANCODE_RETURN);
  EXPECT_EQ(b.Translate(SDL_SCANCODE_KP_ENTER), SDL_SCANCODE_RETURN);
  EXPECT_EQ(b.Translate(SDL_SCANCODE_UP), SDL_SCANCODE_UP) << "the arrows still work";
  // A key bound to nothing comes back unchanged.
  EXPECT_EQ(b.Translate(SDL_SCANCODE_Z), SDL_SCANCODE_Z);
  // Searches for the exact pair, since several buttons may play one key: X and A both give Return
  // here.
  auto bound = [&b](SDL_GameControllerButton button, SDL_Scancode to) {
    for (const auto& p : b.padButtons()) {
      if (p.button == button && p.to == to) return true;
    }
    return false;
  };
  EXPECT_TRUE(bound(SDL_CONTROLLER_BUTTON_X, SDL_SCANCODE_RETURN));
  EXPECT_TRUE(bound(SDL_CONTROLLER_BUTTON_Y, SDL_SCANCODE_Q));
  EXPECT_TRUE(bound(SDL_CONTROLLER_BUTTON_A, SDL_SCANCODE_RETURN)) << "A still selects";
  EXPECT_TRUE(bound(SDL_CONTROLLER_BUTTON_BACK, SDL_SCANCODE_M));
  // Only the player's own bindings are listed, so A and Back are missing although they still work.
  // Keys and pad buttons of one action share a line, keys first.
  const std::vector<std::string> shown = b.Describe();
  const std::vector<std::string> expected{"Up: W", "Left: A", "Right: D",
                                          "Select: Space, Keypad Enter, pad x", "Exit: pad y"};
  EXPECT_EQ(shown, expected);
}

// A faulty controls.json text and the exact line it should log.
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
    // New bindings for each case, so that an entry applied by one fault cannot show up in the
    // next.
    InputBindings b(SDL_SCANCODE_M, SDL_SCANCODE_Q);
    const auto log = ReadLogged(b, f.json);
    ASSERT_EQ(log.size(), 1u) << f.json;
    EXPECT_EQ(log[0], f.line);
    // Nothing of the faulty entry is kept, not even as an empty action.
    EXPECT_TRUE(b.Describe().empty()) << f.json;
  }
  InputBindings b(SDL_SCANCODE_M, SDL_SCANCODE_Q);
  // Two faults, so two lines: Nope and jump. W stands in the same list as Nope and still applies,
  // so a bad name does not spoil its neighbours.
  const auto log =
      ReadLogged(b, R"({"keyboard": {"up": ["W", "Nope"], "jump": "J", "down": "S"}})");
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(b.Translate(SDL_SCANCODE_W), SDL_SCANCODE_UP);
  EXPECT_EQ(b.Translate(SDL_SCANCODE_S), SDL_SCANCODE_DOWN);
  // Text that does not parse at all gives one line for the whole file. Only a part of it is
  // compared, which leaves the rest of the wording free.
  const auto broken = ReadLogged(b, "{\"keyboard\": {");
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_NE(broken[0].find("the default controls stay"), std::string::npos) << broken[0];
  // The line must not be split, even if it carries a parser's own message.
  EXPECT_EQ(broken[0].find('\n'), std::string::npos);
}

// Drives Keyboard directly, without an engine. KeyDown takes the key that moved, the game key it
// plays and the repeat flag. KeyUp gets only the key that moved, so Keyboard has to remember what
// that key was playing.
TEST(KeyboardBindings, TwoKeysPlayingOneGameKeyNeverCancelEachOther) {
  Keyboard keys;
  keys.KeyDown(SDL_SCANCODE_UP, SDL_SCANCODE_UP, false);
  keys.KeyDown(SDL_SCANCODE_W, SDL_SCANCODE_UP, false);
  keys.KeyUp(SDL_SCANCODE_W);
  EXPECT_TRUE(keys.IsHeld(SDL_SCANCODE_UP)) << "the arrow is still down";
  EXPECT_FALSE(keys.IsHeld(SDL_SCANCODE_W)) << "W itself plays no key of its own";
  // W joins again and this time the arrow leaves first, so the result cannot depend on which of
  // the two went down first.
  keys.KeyDown(SDL_SCANCODE_W, SDL_SCANCODE_UP, false);
  keys.KeyUp(SDL_SCANCODE_UP);
  EXPECT_TRUE(keys.IsHeld(SDL_SCANCODE_UP)) << "W is still down";
  keys.KeyUp(SDL_SCANCODE_W);
  EXPECT_FALSE(keys.IsHeld(SDL_SCANCODE_UP));
  // A key going up that never went down changes nothing.
  keys.KeyDown(SDL_SCANCODE_UP, false);
  // W was already released above. Counting this release would take the arrow's single hold from 1
  // to 0 and drop a key that is still down.
  keys.KeyUp(SDL_SCANCODE_W);
  EXPECT_TRUE(keys.IsHeld(SDL_SCANCODE_UP));
}

}  // namespace
}  // namespace kolo::engine
