// Actions from the keyboard's keys as the bindings map them, and from the pads' layer:
// held, pressed and released, with several sources on one action.

#include "engine/input_actions.hpp"

#include <gtest/gtest.h>

#include "engine/input_bindings.hpp"
#include "engine/keyboard.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

// Runs the whole path of a key: an SDL event is queued, the engine takes it in during a frame, and
// the actions are read afterwards. Nothing moves until RunFrames is called, so a test decides
// which events share a frame.
class ActionsTest : public ::testing::Test {
 protected:
  ActionsTest() : engine_(test::HeadlessConfig(test::MakeTempDir("actions"))) {}
  const Actions& actions() const { return engine_.actions(); }
  // Queues one event and runs one frame, so on return WasPressed and WasReleased speak of that
  // very frame. A test that needs two events in one frame calls test::PushKey itself and runs the
  // frame afterwards.
  void Key(SDL_Scancode key, bool down) {
    test::PushKey(key, down);
    engine_.RunFrames(1);
  }
  Engine engine_;
};

TEST_F(ActionsTest, AKeyIsPressedThenHeldThenReleasedOneFrameEach) {
  Key(SDL_SCANCODE_LEFT, true);
  EXPECT_TRUE(actions().WasPressed(Action::Left));
  EXPECT_TRUE(actions().IsHeld(Action::Left));
  EXPECT_FALSE(actions().IsHeld(Action::Right));
  // A frame with no event ends the press but not the hold: an edge lasts one frame.
  engine_.RunFrames(1);
  EXPECT_FALSE(actions().WasPressed(Action::Left));
  EXPECT_TRUE(actions().IsHeld(Action::Left));
  Key(SDL_SCANCODE_LEFT, false);
  EXPECT_TRUE(actions().WasReleased(Action::Left));
  EXPECT_FALSE(actions().IsHeld(Action::Left));
  engine_.RunFrames(1);
  EXPECT_FALSE(actions().WasReleased(Action::Left));
}

TEST_F(ActionsTest, ATapWithinOneFrameIsPressedAndReleasedAtOnce) {
  // The key is up before the frame and up after it. Comparing those two states would lose the tap,
  // so the events in between have to count.
  test::PushKey(SDL_SCANCODE_4, true);
  test::PushKey(SDL_SCANCODE_4, false);
  engine_.RunFrames(1);
  EXPECT_TRUE(actions().WasPressed(Action::Number4));
  EXPECT_TRUE(actions().WasReleased(Action::Number4));
  EXPECT_FALSE(actions().IsHeld(Action::Number4));
}

TEST_F(ActionsTest, AHeldKeyLetGoAndPressedAgainWithinOneFrameIsANewPress) {
  Key(SDL_SCANCODE_LEFT, true);
  engine_.RunFrames(1);
  // Here the key is down at both ends of the frame, so again only the events in between can show
  // the new press.
  test::PushKey(SDL_SCANCODE_LEFT, false);
  test::PushKey(SDL_SCANCODE_LEFT, true);
  engine_.RunFrames(1);
  EXPECT_TRUE(actions().WasPressed(Action::Left));
  EXPECT_TRUE(actions().WasReleased(Action::Left)) << "it was let go in between";
  EXPECT_TRUE(actions().IsHeld(Action::Left));
  engine_.RunFrames(1);
  EXPECT_FALSE(actions().WasPressed(Action::Left) || actions().WasReleased(Action::Left));
  // While another key holds the action all through the frame, the same is no new press.
  engine_.bindings().Read(R"({"keyboard": {"left": "A"}})", [](std::string_view) {});
  // The arrow has been down since the new press above, so A joins an action already held. Its
  // quick release and press then leave no gap in the action, and neither edge may show.
  Key(SDL_SCANCODE_A, true);
  test::PushKey(SDL_SCANCODE_A, false);
  test::PushKey(SDL_SCANCODE_A, true);
  engine_.RunFrames(1);
  EXPECT_FALSE(actions().WasPressed(Action::Left)) << "the arrow held it";
  EXPECT_FALSE(actions().WasReleased(Action::Left));
}

TEST_F(ActionsTest, TwoKeysPlayingOneActionNeverCancelEachOther) {
  engine_.bindings().Read(R"({"keyboard": {"up": "W"}})", [](std::string_view) {});
  Key(SDL_SCANCODE_UP, true);
  Key(SDL_SCANCODE_W, true);
  EXPECT_FALSE(actions().WasPressed(Action::Up)) << "a second key on a held action";
  Key(SDL_SCANCODE_W, false);
  EXPECT_TRUE(actions().IsHeld(Action::Up)) << "the arrow is still down";
  EXPECT_FALSE(actions().WasReleased(Action::Up));
  // The same overlap the other way round: W goes down again before the arrow is let go, so now the
  // bound key has to carry the action alone.
  Key(SDL_SCANCODE_W, true);
  Key(SDL_SCANCODE_UP, false);
  EXPECT_TRUE(actions().IsHeld(Action::Up)) << "W is still down";
  Key(SDL_SCANCODE_W, false);
  EXPECT_FALSE(actions().IsHeld(Action::Up));
  EXPECT_TRUE(actions().WasReleased(Action::Up));
  // W plays up instead of itself: no action of its own.
  EXPECT_FALSE(actions().IsHeld(Action::Exit) || actions().IsHeld(Action::Setting));
}

TEST_F(ActionsTest, FocusLossLetsGoOfEveryKey) {
  Key(SDL_SCANCODE_RETURN, true);
  ASSERT_TRUE(actions().IsHeld(Action::Select));
  // No key-up event is pushed for Return. The focus loss alone must end the hold, and it must do
  // so as a proper release, so that code waiting for WasReleased gets it.
  test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  engine_.RunFrames(1);
  EXPECT_FALSE(actions().IsHeld(Action::Select));
  EXPECT_TRUE(actions().WasReleased(Action::Select));
}

// Works without an engine: the test plays the frame loop, changing the keyboard and the pad set
// and then calling Update once per frame.
TEST(ActionsAlone, PadsAndKeysHoldOneActionTogether) {
  const InputBindings bindings(SDL_SCANCODE_M, SDL_SCANCODE_Q);
  Keyboard keys;
  Actions actions;
  Actions::Set pad;
  // The set is indexed by the action's enum value, hence the cast.
  pad.set(static_cast<std::size_t>(Action::Right));
  actions.SetPadHeld(pad);
  actions.Update(keys, bindings);
  EXPECT_TRUE(actions.WasPressed(Action::Right));
  keys.KeyDown(SDL_SCANCODE_RIGHT, false);
  // SetPadHeld replaces the whole set, so an empty one lets go of everything the pads held. The
  // key went down before this Update, so the action passes from pad to key without a gap.
  actions.SetPadHeld({});
  actions.Update(keys, bindings);
  EXPECT_TRUE(actions.IsHeld(Action::Right)) << "the key holds what the pad let go";
  EXPECT_FALSE(actions.WasPressed(Action::Right)) << "already held";
  keys.KeyUp(SDL_SCANCODE_RIGHT);
  actions.SetPadHeld(pad);
  actions.Update(keys, bindings);
  EXPECT_TRUE(actions.IsHeld(Action::Right)) << "the pad holds what the key let go";
  actions.ReleasePads();
  actions.Update(keys, bindings);
  EXPECT_FALSE(actions.IsHeld(Action::Right));
  EXPECT_TRUE(actions.WasReleased(Action::Right));
}

TEST(ActionsAlone, APadLettingGoAndHoldingAgainWithinOneFrameIsANewPress) {
  const InputBindings bindings(SDL_SCANCODE_M, SDL_SCANCODE_Q);
  Keyboard keys;
  Actions actions;
  Actions::Set pad;
  pad.set(static_cast<std::size_t>(Action::Select));
  actions.SetPadHeld(pad);
  actions.Update(keys, bindings);
  // The second Update uses up the first press. Without it, the WasPressed expected further down
  // could be a leftover of the first hold.
  actions.Update(keys, bindings);
  ASSERT_FALSE(actions.WasPressed(Action::Select));
  // Both calls come before one Update, and the set ends as it began. The gap has to be noted when
  // SetPadHeld is called, since Update can't find it by comparing the final set with the last one.
  actions.SetPadHeld({});
  actions.SetPadHeld(pad);
  actions.Update(keys, bindings);
  EXPECT_TRUE(actions.WasPressed(Action::Select));
  EXPECT_TRUE(actions.WasReleased(Action::Select));
  EXPECT_TRUE(actions.IsHeld(Action::Select));
}

}  // namespace
}  // namespace kolo::engine
