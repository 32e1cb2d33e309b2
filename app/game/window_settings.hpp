#pragma once

#include <string_view>

#include "game_options.hpp"

namespace kolo {
class PreferenceStore;
}  // namespace kolo

namespace kolo::app {

/// How the window opens: the handset's whole scale in a window, and whether it fills the
/// screen. Remembered in the preference store from one run to the next.
struct WindowSettings {
  static constexpr std::string_view SCALE_KEY = "WindowScale";
  static constexpr std::string_view FULLSCREEN_KEY = "WindowFullscreen";

  int scale = 2;
  bool fullscreen = false;

  bool operator==(const WindowSettings&) const = default;

  /// The settings of this run: --scale, else the remembered scale, else `fitScale` (the
  /// largest that fits the desktop); a remembered scale larger than `fitScale` (a smaller
  /// screen since) or outside 1..kMaxScale gives `fitScale`. Full screen with
  /// --fullscreen or when remembered so.
  static WindowSettings Choose(const GameOptions& options, const PreferenceStore& store,
                               int fitScale);

  /// Keeps these settings in `store` (in memory; the store's next flush writes them).
  void Remember(PreferenceStore& store) const;
};

}  // namespace kolo::app
