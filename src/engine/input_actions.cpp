#include "engine/input_actions.hpp"

#include <SDL_scancode.h>

#include "engine/input_bindings.hpp"
#include "engine/keyboard.hpp"

namespace kolo::engine {

static_assert(SDL_NUM_SCANCODES == 512, "Actions keeps one bit a scancode");

void Actions::Update(const Keyboard& keyboard, const InputBindings& bindings) {
  Set keyHeld;
  Set keyPressed;
  Set kept;          // held by a source all through the frame
  Set pressedAgain;  // a source that held it at the last update was let go and pressed again
  for (int k = SDL_SCANCODE_UNKNOWN + 1; k < SDL_NUM_SCANCODES; ++k) {
    const auto key = static_cast<SDL_Scancode>(k);
    const bool held = keyboard.IsHeld(key);
    const bool pressed = keyboard.WasPressed(key);
    const bool heldBefore = _keysHeld[k];
    _keysHeld[k] = held;
    if (!held && !pressed) continue;
    const Action* action = bindings.ActionOf(key);
    if (action == nullptr) continue;
    const std::size_t a = Index(*action);
    if (held) keyHeld.set(a);
    if (pressed) keyPressed.set(a);
    if (held && !pressed) kept.set(a);
    if (heldBefore && pressed) pressedAgain.set(a);
  }
  kept |= _padHeld & ~_padPressed;
  pressedAgain |= _padHeldBefore & _padPressed;
  const Set held = keyHeld | _padHeld;
  // Pressed when it went from not held to held: a source went down while none held it, or
  // a source holding it was let go and pressed again while no other held it all along. A
  // second key on a held action is no new press.
  const Set pressed = ((keyPressed | _padPressed) & ~_held) | (pressedAgain & ~kept);
  // Let go in this frame: no longer held, or held before and pressed anew (so let go in
  // between).
  _released = ((_held | pressed) & ~held) | (_held & pressed);
  _pressed = pressed;
  _held = held;
  _padHeldBefore = _padHeld;
  _padPressed.reset();
}

}  // namespace kolo::engine
