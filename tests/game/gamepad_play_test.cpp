// The whole handset played with a gamepad: A starts a new game, the d-pad rolls the ball,
// B goes back to the menu and saves, exactly as the keys do.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/gamepad.hpp"
#include "engine/input_actions.hpp"
#include "flow/game_controller.hpp"
#include "flow/game_entry.hpp"
#include "flow/menu_screen.hpp"
#include "handset_fixture.hpp"
#include "world/game_entity.hpp"

namespace kolo::test {
namespace {

constexpr int kOneSecond = 60;

TEST(GamepadPlay, NewGameRollAndBackWithAPad) {
  TempFolder data;
  Handset::Options options;
  options.levels = Fixture::Shipped;  // long enough to roll for a second and not finish
  Handset h(data.path(), options);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Kolo test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  auto press = [&](SDL_GameControllerButton button, int frames) {
    SDL_JoystickSetVirtualButton(pad, button, 1);
    h.Frames(frames);
    SDL_JoystickSetVirtualButton(pad, button, 0);
    h.Frames(1);
  };
  h.Frames(2);
  ASSERT_EQ(h.engine().gamepads().count(), 1u);
  press(SDL_CONTROLLER_BUTTON_A, 1);  // New game
  h.Frames(kOneSecond + 2);
  ASSERT_TRUE(h.parts().entry->Running());
  const int x = h.Ball()->position()->x;
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kOneSecond);
  EXPECT_GT(h.Ball()->position()->x, x + 12) << "a second of right rolls the ball";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
  h.Frames(1);
  EXPECT_TRUE(h.engine().actions().IsHeld(engine::Action::Back));
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);
  h.Frames(1);
  EXPECT_EQ(h.parts().controller->currentScreen(), h.parts().menuScreen);
  std::optional<KoloSaveData> stored = h.StoredGame();
  EXPECT_TRUE(stored && stored->data && stored->data->valid);
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace kolo::test
