/*
 * Turns held direction actions into latch flags once per frame; the checks are independent, so two
 * directions held together set both flags, even opposite ones.
 */
#include "flow/input_controller.hpp"

#include "engine/engine.hpp"
#include "engine/input_actions.hpp"

namespace kolo {

void InputController::Update(float frameSeconds) {
  static_cast<void>(frameSeconds);
  using engine::Action;
  const engine::Actions& actions = engine().actions();
  if (actions.IsHeld(Action::Up)) SetMoveUpInput();
  if (actions.IsHeld(Action::Down)) SetMoveDownInput();
  if (actions.IsHeld(Action::Right)) SetMoveRightInput();
  if (actions.IsHeld(Action::Left)) SetMoveLeftInput();
}

}  // namespace kolo
