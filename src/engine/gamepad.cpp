#include "engine/gamepad.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/input_actions.hpp"
#include "engine/input_bindings.hpp"
#include "engine/log.hpp"

namespace kolo::engine {

Gamepads::Gamepads(Actions& actions, const InputBindings& bindings)
    : _actions(actions), _bindings(bindings) {
  _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!_started) Log::Write(std::string("Gamepads: none, ") + SDL_GetError());
}

Gamepads::~Gamepads() {
  for (const Pad& pad : _pads)
    SDL_GameControllerClose(pad.controller);
  if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int Gamepads::LoadMappings(const std::filesystem::path& file) {
  std::error_code ignored;
  if (!_started || !std::filesystem::is_regular_file(file, ignored)) return 0;
  const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
  if (added < 0) Log::Write("Gamepads: cannot read " + file.string() + ": " + SDL_GetError());
  return added;
}

bool Gamepads::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) return true;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      // SDL may announce a pad twice (at start and as plugged in): open it once.
      const bool known = std::any_of(_pads.begin(), _pads.end(),
                                     [id](const Pad& pad) { return pad.instance == id; });
      if (known) {
        SDL_GameControllerClose(controller);
      } else {
        _pads.push_back({controller, id});
        Log::Write(std::string("Gamepad connected: ") + SDL_GameControllerName(controller));
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto gone = std::find_if(_pads.begin(), _pads.end(),
                               [&](const Pad& pad) { return pad.instance == event.cdevice.which; });
      if (gone != _pads.end()) {
        SDL_GameControllerClose(gone->controller);
        _pads.erase(gone);
        Log::Write("Gamepad disconnected");
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      break;
    default:
      return false;
  }
  Refresh();
  return true;
}

void Gamepads::ReleaseAll() {
  _actions.ReleasePads();
}

void Gamepads::Refresh() {
  Actions::Set held;
  auto hold = [&held](Action action) { held.set(static_cast<std::size_t>(action)); };
  for (const Pad& pad : _pads) {
    SDL_GameController* c = pad.controller;
    for (const InputBindings::PadBinding& b : _bindings.padButtons()) {
      if (SDL_GameControllerGetButton(c, b.button) != 0) hold(b.action);
    }
    const int x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    if (x <= -DEAD_ZONE) hold(Action::Left);
    if (x >= DEAD_ZONE) hold(Action::Right);
    if (y <= -DEAD_ZONE) hold(Action::Up);
    if (y >= DEAD_ZONE) hold(Action::Down);
  }
  _actions.SetPadHeld(held);
}

}  // namespace kolo::engine
