#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace kolo::engine {

class Actions;
class InputBindings;

/// Gamepads through SDL's game-controller layer, played as actions: the left stick (past
/// a dead zone) as the four directions, and the buttons as `bindings` say (by default
/// the d-pad as the directions, A and Start select, B back, Back the setting). They hold
/// their actions in the pads' layer of `Actions`, so a pad and the keyboard holding the
/// same action never let go of each other's.
///
/// Hot-plug: a pad present at the start or plugged in later is opened when SDL reports
/// it; one pulled out lets go of everything it held, and one plugged back is opened
/// again. Mappings: SDL's built-in ones, plus those of a file named by
/// LoadMappings (the game passes gamecontrollerdb.txt in its data folder).
class Gamepads {
 public:
  /// Stick travel, of 32767, below which the stick counts as centred.
  static constexpr int kDeadZone = 10000;

  /// Starts nothing yet: SDL's game-controller layer costs a few milliseconds, which the
  /// first frame need not wait for (see Start).
  Gamepads(Actions& actions, const InputBindings& bindings);
  /// Starts SDL's game-controller layer once (failing: no pads, the game plays on), then
  /// reads the file named by LoadMappingsAtStart. Pads already plugged in are announced
  /// by SDL as added, and opened when their events are handled. The engine calls this at
  /// the start of its second frame; later calls do nothing.
  void Start();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;
  ~Gamepads();

  /// Largest mapping file read: far above the community's file of every pad known.
  static constexpr std::size_t kMaxMappingFileBytes = 1u << 20;
  /// Most mappings of this platform handed to SDL: far more pads than anyone plugs in,
  /// and few enough for SDL's reader, which searches the mappings it holds for each one
  /// it adds.
  static constexpr int kMaxMappings = 4096;

  /// Adds the mappings of `file` when it exists: the file read whole up to
  /// kMaxMappingFileBytes, then its well-formed lines for this platform (a 32-digit GUID,
  /// a name, "key:value" fields with a platform), at most kMaxMappings. Lines of other
  /// platforms are not this game's business; any other line is skipped, and one log line
  /// says how many and where the first was. Returns the number added, or -1 (with a log
  /// line) when the file cannot be read (too large, a folder, a pipe, a device).
  /// Starts the layer first when it has not started.
  int LoadMappings(const std::filesystem::path& file);
  /// Names a mapping file for Start to read (at once when already started).
  void LoadMappingsAtStart(const std::filesystem::path& file);

  /// A pad event (added, removed, button, axis); false for any other event.
  bool HandleEvent(const SDL_Event& event);
  /// Focus lost: the pads' events go elsewhere, so nothing they held stays held.
  void ReleaseAll();

  /// Pads open now.
  std::size_t count() const { return _pads.size(); }

 private:
  /// An open pad and its state as its events told it, event by event.
  struct Pad {
    _SDL_GameController* controller;
    std::int32_t instance;
    std::uint32_t buttons = 0;  ///< bit N: SDL's controller button N is down
    int leftX = 0;
    int leftY = 0;
  };

  /// The open pad of SDL's instance id, or null.
  Pad* Find(std::int32_t instance);
  /// Sets the pads' layer of the actions from every open pad's buttons and stick.
  void Refresh();

  Actions& _actions;
  const InputBindings& _bindings;
  bool _startTried = false;
  bool _started = false;
  std::filesystem::path _mappingsAtStart;
  std::vector<Pad> _pads;
};

}  // namespace kolo::engine
