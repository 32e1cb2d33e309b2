#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolo::app {

/// One key event of a headless run: in frame `frame` (counted from 1) the key goes down
/// or up.
struct KeyEvent {
  std::uint64_t frame = 0;
  bool down = false;
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

/// Reads a key script: one event a line, "FRAME down|up KEY", KEY an SDL key name
/// ("Return", "Escape", "Right", "2", "M"; any case), frames counted from 1 and never
/// decreasing. Blank lines and lines starting with '#' are skipped. nullopt with `error`
/// set to one line naming the line number on anything else.
std::optional<std::vector<KeyEvent>> ParseKeyScript(std::string_view text, std::string& error);

/// The same from a file (through ReadRegularFile), refused with one line when it is
/// missing, not a regular file, unreadable or larger than 1 MiB.
std::optional<std::vector<KeyEvent>> ReadKeyScript(const std::string& path, std::string& error);

/// The scancode of an SDL key name, or SDL_SCANCODE_UNKNOWN.
SDL_Scancode ScancodeFromName(const std::string& name);

}  // namespace kolo::app
