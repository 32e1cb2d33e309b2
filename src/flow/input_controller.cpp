/*
 * Polls the arrow keys each frame and latches those held; the four tests are independent, so
 * opposite directions can be latched for the same step.
 */
#include "flow/input_controller.hpp"

#include "engine/engine.hpp"
#include "engine/keyboard.hpp"

namespace kolo {

void InputController::Update(float frameSeconds) {
  static_cast<void>(frameSeconds);
  const engine::Keyboard& keys = engine().keyboard();
  if (keys.IsHeld(SDL_SCANCODE_UP)) SetMoveUpInput();
  if (keys.IsHeld(SDL_SCANCODE_DOWN)) SetMoveDownInput();
  if (keys.IsHeld(SDL_SCANCODE_RIGHT)) SetMoveRightInput();
  if (keys.IsHeld(SDL_SCANCODE_LEFT)) SetMoveLeftInput();
}

}  // namespace kolo
