#include "engine/input_actions.hpp"

#include <SDL_scancode.h>

#include "engine/input_bindings.hpp"
#include "engine/keyboard.hpp"

namespace kolo::engine {

void Actions::Update(const Keyboard& keyboard, const InputBindings& bindings) {
  Set keyHeld;
  Set keyPressed;
  for (int k = SDL_SCANCODE_UNKNOWN + 1; k < SDL_NUM_SCANCODES; ++k) {
    const auto key = static_cast<SDL_Scancode>(k);
    const bool held = keyboard.IsHeld(key);
    const bool pressed = keyboard.WasPressed(key);
    if (!held && !pressed) continue;
    const Action* action = bindings.ActionOf(key);
    if (action == nullptr) continue;
    if (held) keyHeld.set(Index(*action));
    if (pressed) keyPressed.set(Index(*action));
  }
  const Set held = keyHeld | _padHeld;
  // Pressed only when not held before by any source: a second key on a held action is
  // no new press.
  _pressed = (keyPressed | _padPressed) & ~_held;
  _released = (_held | _pressed) & ~held;
  _held = held;
  _padPressed.reset();
}

}  // namespace kolo::engine
