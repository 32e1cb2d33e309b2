/*
 * Turns SDL game-controller events into the set of actions the pads hold. HandleEvent opens and
 * closes pads and records each button or stick change in the pad it names, then Refresh rebuilds
 * the whole set from the recorded states and hands it to Actions. The SDL layer starts at most
 * once, on the first Start or LoadMappings call, and mapping lines are checked here before SDL
 * sees them. SDL is asked for a pad's state only when it is opened; from then on the events alone
 * keep it up to date.
 */
#include "engine/gamepad.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/input_actions.hpp"
#include "engine/input_bindings.hpp"
#include "engine/log.hpp"
#include "store/line_text.hpp"
#include "store/regular_file.hpp"

namespace kolo::engine {

Gamepads::Gamepads(Actions& actions, const InputBindings& bindings)
    : _actions(actions), _bindings(bindings) {}

void Gamepads::Start() {
  if (_startTried) return;
  // Set before the work below, because LoadMappings calls Start itself: that inner call must
  // return at once. It also means a failed start is not tried again.
  _startTried = true;
  _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!_started) Log::Write(std::string("Gamepads: none, ") + SDL_GetError());
  if (_started && !_mappingsAtStart.empty()) LoadMappings(_mappingsAtStart);
}

// The path is stored for Start to use. Once a start was tried the file is read here instead, as
// Start will not run again; if that start failed, LoadMappings returns 0 without reading.
void Gamepads::LoadMappingsAtStart(const std::filesystem::path& file) {
  _mappingsAtStart = file;
  if (_startTried) LoadMappings(file);
}

// Pads are closed while the layer that owns them still runs. SDL counts the starts of a subsystem,
// so it is quit only when Start succeeded.
Gamepads::~Gamepads() {
  for (const Pad& pad : _pads)
    SDL_GameControllerClose(pad.controller);
  if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

namespace {

static_assert(SDL_CONTROLLER_BUTTON_MAX <= 32, "a pad's buttons are kept in 32 bits");

constexpr std::size_t kMaxMappingLineBytes = 1024;
constexpr std::size_t kGuidDigits = 32;

// The sign characters are let through because SDL writes half axes with them, as in "+leftx".
bool IsKeyByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '+' || c == '-';
}

/// The platform a line of SDL's mapping format names ("GUID,name,key:value,...,platform:X,"),
/// or nullopt when the line is not in that form: a GUID of 32 hexadecimal digits, a name,
/// then fields of a key and a value, one of them the platform. No control bytes.
std::optional<std::string_view> MappingPlatform(std::string_view line) {
  if (line.size() > kMaxMappingLineBytes) return std::nullopt;
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
  }
  const std::size_t guidEnd = line.find(',');
  // The first comma must stand at index 32, right after the digits. A line without a comma gives
  // npos and fails here too, so the loop below never reads past the end.
  if (guidEnd != kGuidDigits) return std::nullopt;
  for (std::size_t k = 0; k < kGuidDigits; ++k) {
    if (std::isxdigit(static_cast<unsigned char>(line[k])) == 0) return std::nullopt;
  }
  const std::size_t nameEnd = line.find(',', guidEnd + 1);
  if (nameEnd == std::string_view::npos) return std::nullopt;
  std::optional<std::string_view> platform;
  std::string_view rest = line.substr(nameEnd + 1);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(','), rest.size());
    const std::string_view field = rest.substr(0, end);
    // Steps over the comma, or to the end when there was none. A trailing comma thus leaves
    // nothing and ends the loop, while an empty field in the middle (",,") has no colon and
    // rejects the line.
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const std::size_t colon = field.find(':');
    // Both sides of the first colon must hold something: ":b0", "a" and "a:" each reject the whole
    // line.
    if (colon == 0 || colon == std::string_view::npos || colon + 1 == field.size()) {
      return std::nullopt;
    }
    for (std::size_t k = 0; k < colon; ++k) {
      if (!IsKeyByte(field[k])) return std::nullopt;
    }
    if (field.substr(0, colon) == "platform") platform = field.substr(colon + 1);
  }
  return platform;
}

/// Whether a line's platform is this one: SDL's own reader compares them without case.
bool SamePlatform(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// A missing file and a layer that did not start both give 0; only a file that is there but cannot
// be read gives -1.
int Gamepads::LoadMappings(const std::filesystem::path& file) {
  Start();
  if (!_started) return 0;
  const std::string name = QuoteForLine(file.string(), kMaxQuotedPathBytes);
  const FileText read = ReadRegularFile(file, kMaxMappingFileBytes);
  if (read.status == FileText::Status::Missing) return 0;
  if (read.status == FileText::Status::Failed) {
    Log::Write("Gamepads: cannot read " + name + ": " + read.error);
    return -1;
  }
  const std::string_view ours = SDL_GetPlatform();
  int added = 0;
  int notMappings = 0;
  int firstBadLine = 0;
  int beyondCap = 0;
  std::string_view text = read.text;
  std::string line;
  // Blank and comment lines are counted too, so the number logged is the line's place in the file.
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.empty() || raw.front() == '#') continue;
    // Only a well-formed line of another platform is passed over silently. A malformed one has no
    // platform, goes on, and is counted as bad below.
    const std::optional<std::string_view> platform = MappingPlatform(raw);
    // SDL too takes only the lines of its own platform.
    if (platform && !SamePlatform(*platform, ours)) continue;
    // SDL needs a terminated string, which a view into the file's text is not. One string is
    // reused for all lines.
    line.assign(raw);
    // Lines SDL refuses do not use up the cap. Once `added` reaches it, each further well-formed
    // line is only counted.
    if (platform && added + beyondCap >= kMaxMappings) {
      ++beyondCap;
    } else if (platform && SDL_GameControllerAddMapping(line.c_str()) >= 0) {
      ++added;
    } else {
      if (notMappings++ == 0) firstBadLine = number;
    }
  }
  if (notMappings > 0) {
    Log::Write("Gamepads: " + name + ": " + std::to_string(notMappings) +
               (notMappings == 1 ? " line is" : " lines are") +
               " not SDL mappings and were skipped (the first: line " +
               std::to_string(firstBadLine) + ")");
  }
  if (beyondCap > 0) {
    Log::Write("Gamepads: " + name + ": " + std::to_string(beyondCap) + " more mappings than the " +
               std::to_string(kMaxMappings) + " read were skipped");
  }
  return added;
}

bool Gamepads::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added pad `which` is a device index, while the other pad events carry the instance
      // id; hence the id is looked up from the opened controller.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) return true;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      // SDL may announce a pad twice (at start and as plugged in): open it once.
      const bool known = std::any_of(_pads.begin(), _pads.end(),
                                     [id](const Pad& pad) { return pad.instance == id; });
      // SDL counts the opens of a controller, so this close only gives back the second one and the
      // pad already listed stays usable.
      if (known) {
        SDL_GameControllerClose(controller);
      } else {
        Pad pad{controller, id};
        // A button or stick already held when the pad is opened may bring no event of its own, so
        // the starting state is read once from SDL.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
          const auto button = static_cast<SDL_GameControllerButton>(b);
          if (SDL_GameControllerGetButton(controller, button) != 0) pad.buttons |= 1u << b;
        }
        pad.leftX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        pad.leftY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
        _pads.push_back(pad);
        Log::Write(std::string("Gamepad connected: ") + SDL_GameControllerName(controller));
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto gone = std::find_if(_pads.begin(), _pads.end(),
                               [&](const Pad& pad) { return pad.instance == event.cdevice.which; });
      if (gone != _pads.end()) {
        SDL_GameControllerClose(gone->controller);
        // With the pad off the list, the Refresh below leaves out whatever it alone was holding.
        _pads.erase(gone);
        Log::Write("Gamepad disconnected");
      }
      break;
    }
    // Each event's own state, not the pad's state now: the queue may hold a button let go
    // and pressed again, and reading the pad would see it pressed both times.
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = Find(event.cbutton.which);
      // The button number is checked before it is used as a shift count. A pad that is not open
      // changes nothing, but the event still counts as handled.
      if (pad == nullptr || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
      const std::uint32_t bit = 1u << event.cbutton.button;
      pad->buttons = event.cbutton.state == SDL_PRESSED ? pad->buttons | bit : pad->buttons & ~bit;
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(event.caxis.which);
      if (pad == nullptr) return true;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->leftX = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->leftY = event.caxis.value;
      break;
    }
    default:
      return false;
  }
  Refresh();
  return true;
}

void Gamepads::ReleaseAll() {
  _actions.ReleasePads();
}

Gamepads::Pad* Gamepads::Find(std::int32_t instance) {
  auto found = std::find_if(_pads.begin(), _pads.end(),
                            [instance](const Pad& pad) { return pad.instance == instance; });
  return found == _pads.end() ? nullptr : &*found;
}

// Starts from an empty set and adds up all open pads. If two pads hold Select and one lets go, the
// other still sets it, so the action stays held.
void Gamepads::Refresh() {
  Actions::Set held;
  auto hold = [&held](Action action) { held.set(static_cast<std::size_t>(action)); };
  for (const Pad& pad : _pads) {
    for (const InputBindings::PadBinding& b : _bindings.padButtons()) {
      // The range is checked before the shift, so a binding outside SDL's buttons is ignored.
      if (b.button >= 0 && b.button < SDL_CONTROLLER_BUTTON_MAX &&
          ((pad.buttons >> b.button) & 1u) != 0)
        hold(b.action);
    }
    // The limit itself counts as pushed: 10000 holds Right, 9999 does not. The axes are tested
    // apart, so a diagonal holds two directions.
    if (pad.leftX <= -kDeadZone) hold(Action::Left);
    if (pad.leftX >= kDeadZone) hold(Action::Right);
    if (pad.leftY <= -kDeadZone) hold(Action::Up);
    if (pad.leftY >= kDeadZone) hold(Action::Down);
  }
  _actions.SetPadHeld(held);
}

}  // namespace kolo::engine
