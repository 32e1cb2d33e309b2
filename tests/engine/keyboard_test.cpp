/*
 * Feeds key events into SDL's queue, runs engine frames and asks the engine's keyboard what is
 * held and what was pressed in the latest frame. Events only count once a frame has run, so each
 * push is followed by RunFrames before a check. One test calls Keyboard directly to try scancodes
 * outside its range, and the last one follows the full-screen keys, which the engine keeps from
 * the game.
 */
#include <gtest/gtest.h>

#include "engine/keyboard.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() : engine_(test::HeadlessConfig(test::MakeTempDir("keys"))) {}
  Engine engine_;
};

TEST_F(KeyboardTest, ArrowKeyIsHeldFromKeyDownToKeyUpAndPressedInItsFirstFrameOnly) {
  test::PushKey(SDL_SCANCODE_RIGHT, true);
  engine_.RunFrames(1);
  EXPECT_TRUE(engine_.keyboard().IsHeld(SDL_SCANCODE_RIGHT));
  EXPECT_TRUE(engine_.keyboard().WasPressed(SDL_SCANCODE_RIGHT));
  EXPECT_FALSE(engine_.keyboard().IsHeld(SDL_SCANCODE_LEFT));
  // No event arrives in this frame: held lasts until the key goes up, pressed lasts one frame.
  engine_.RunFrames(1);
  EXPECT_TRUE(engine_.keyboard().IsHeld(SDL_SCANCODE_RIGHT));
  EXPECT_FALSE(engine_.keyboard().WasPressed(SDL_SCANCODE_RIGHT));
  test::PushKey(SDL_SCANCODE_RIGHT, false);
  engine_.RunFrames(1);
  EXPECT_FALSE(engine_.keyboard().IsHeld(SDL_SCANCODE_RIGHT));
}

TEST_F(KeyboardTest, TapWithinOneFrameIsSeenAsPressedThoughNotHeld) {
  test::PushKey(SDL_SCANCODE_2, true);
  // Both events wait in the queue for the same frame. The press has to be recorded apart from the
  // held state, or a quick tap would be lost.
  test::PushKey(SDL_SCANCODE_2, false);
  engine_.RunFrames(1);
  EXPECT_TRUE(engine_.keyboard().WasPressed(SDL_SCANCODE_2));
  EXPECT_FALSE(engine_.keyboard().IsHeld(SDL_SCANCODE_2));
}

TEST_F(KeyboardTest, FocusLossReleasesHeldKeys) {
  test::PushKey(SDL_SCANCODE_UP, true);
  engine_.RunFrames(1);
  // No key-up is ever sent, so the release can only come from the focus event.
  test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  engine_.RunFrames(1);
  EXPECT_FALSE(engine_.keyboard().IsHeld(SDL_SCANCODE_UP));
}

TEST(KeyboardState, OutOfRangeScancodesAreNeverHeld) {
  Keyboard keyboard;
  // The first scancode lies past the end of SDL's range. SDL_SCANCODE_UNKNOWN is 0 and would fit a
  // table, yet it is refused as well.
  keyboard.KeyDown(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5), false);
  keyboard.KeyDown(SDL_SCANCODE_UNKNOWN, false);
  EXPECT_FALSE(keyboard.IsHeld(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5)));
  EXPECT_FALSE(keyboard.IsHeld(SDL_SCANCODE_UNKNOWN));
}

// Builds the event by hand to set the modifier and the repeat flag. SDL_PushEvent copies the
// event, so a local one is enough.
void PushModifiedKey(SDL_Scancode key, bool down, Uint16 mod, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

TEST_F(KeyboardTest, F11AndAltEnterToggleFullScreenAndNeverReachTheGame) {
  ASSERT_FALSE(engine_.fullscreen());
  PushModifiedKey(SDL_SCANCODE_F11, true, KMOD_NONE);
  engine_.RunFrames(1);
  EXPECT_TRUE(engine_.fullscreen());
  EXPECT_FALSE(engine_.keyboard().WasPressed(SDL_SCANCODE_F11));
  // A held F11 repeats: still one toggle.
  PushModifiedKey(SDL_SCANCODE_F11, true, KMOD_NONE, true);
  PushModifiedKey(SDL_SCANCODE_F11, false, KMOD_NONE);
  engine_.RunFrames(1);
  EXPECT_TRUE(engine_.fullscreen());

  // Full screen is on at this point, so the toggle turns it off.
  PushModifiedKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  engine_.RunFrames(1);
  EXPECT_FALSE(engine_.fullscreen());
  // Alt+Enter is no select key.
  EXPECT_FALSE(engine_.keyboard().WasPressed(SDL_SCANCODE_RETURN));
  EXPECT_FALSE(engine_.keyboard().IsHeld(SDL_SCANCODE_RETURN));
  PushModifiedKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
  // The keypad's Enter and the right Alt count too, which turns full screen on again.
  PushModifiedKey(SDL_SCANCODE_KP_ENTER, true, KMOD_RALT);
  engine_.RunFrames(1);
  EXPECT_TRUE(engine_.fullscreen());

  // Enter alone still selects.
  PushModifiedKey(SDL_SCANCODE_RETURN, true, KMOD_NONE);
  engine_.RunFrames(1);
  EXPECT_TRUE(engine_.keyboard().WasPressed(SDL_SCANCODE_RETURN));
  // Unchanged by the plain Enter: without Alt it is an ordinary key.
  EXPECT_TRUE(engine_.fullscreen());
}

}  // namespace
}  // namespace kolo::engine
