#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

namespace kolo::engine {

class InputBindings;
class Keyboard;

/// What the player does with a key, whatever plays it: a keyboard key, a pad's button or
/// stick, a binding of controls.json. The first eight are the actions controls.json
/// names; then the rest of the handset's keypad, and the keyboard's own extras (the "no"
/// of a question, the volume, the other layout of the window).
enum class Action : std::uint8_t {
  Up,
  Down,
  Left,
  Right,
  Select,
  Back,
  Setting,
  Exit,
  Center,
  Number0,
  Number1,
  Number2,
  Number3,
  Number4,
  Number5,
  Number6,
  Number7,
  Number8,
  Number9,
  Dot,
  No,
  VolumeDown,
  VolumeUp,
  Layout,
  Count
};

inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

/// The action of the handset's number key `digit` (0..9).
constexpr Action NumberAction(int digit) {
  return static_cast<Action>(static_cast<int>(Action::Number0) + digit);
}

/// The actions of the current frame, each held, pressed or released, from every source
/// at once. An action is held while any key or pad playing it is down, so no source lets
/// go of another's; it is pressed in the frame in which it went from not held to held
/// (a tap that comes and goes within one frame counts, as does a key let go and pressed
/// again within one frame; key repeats do not, nor does a source going down while another
/// holds the action), and released in the frame in which it stopped being held (a tap is
/// pressed and released at once, a key let go and pressed again within the frame
/// released, pressed and held). Within one frame the order of two sources' events is not
/// kept: one source taking over from another is no press, whichever came first.
///
/// The engine brings it up to date once a frame, after the window's events and before
/// any component's Update, so every component reads the same actions in a frame.
class Actions {
 public:
  using Set = std::bitset<kActionCount>;

  bool IsHeld(Action action) const { return _held[Index(action)]; }
  bool WasPressed(Action action) const { return _pressed[Index(action)]; }
  bool WasReleased(Action action) const { return _released[Index(action)]; }

  /// The actions the pads hold now, all at once (the pads call it on every pad event);
  /// one they newly hold (also one let go and held again since the last Update) counts as
  /// pressed at the next Update unless another source held it all through the frame.
  void SetPadHeld(const Set& held) {
    _padPressed |= held & ~_padHeld;
    _padHeld = held;
  }
  /// Focus lost: the pads' events go elsewhere, so nothing they held stays held.
  void ReleasePads() { _padHeld.reset(); }

  /// The frame's actions: the keys `keyboard` holds or saw pressed, each as `bindings`
  /// maps it, and the pads' layer. Allocates nothing.
  void Update(const Keyboard& keyboard, const InputBindings& bindings);

 private:
  static std::size_t Index(Action action) { return static_cast<std::size_t>(action); }
  /// SDL's number of scancodes (checked where the keys are read).
  static constexpr std::size_t kKeyCount = 512;

  Set _held;
  Set _pressed;
  Set _released;
  Set _padHeld;
  Set _padPressed;
  Set _padHeldBefore;  ///< the pads' layer at the last Update
  /// The keys (by SDL scancode) held at the last Update.
  std::bitset<kKeyCount> _keysHeld;
};

}  // namespace kolo::engine
