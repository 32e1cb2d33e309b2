#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game_options.hpp"
#include "handset_layout.hpp"

namespace kolo {
class PreferenceStore;
}  // namespace kolo

namespace kolo::app {

/// How the window opens: the layout the player chose, the arrangement and whole scale it
/// opens for, and whether it fills the screen. Remembered in the preference store from one
/// run to the next.
struct WindowSettings {
  static constexpr std::string_view SCALE_KEY = "WindowScale";
  static constexpr std::string_view FULLSCREEN_KEY = "WindowFullscreen";
  static constexpr std::string_view LAYOUT_KEY = HandsetLayout::LAYOUT_KEY;

  /// A size in window points.
  using Size = GameOptions::WindowSize;

  LayoutChoice layout = LayoutChoice::Auto;
  Arrangement arrangement = Arrangement::Handset;
  int scale = 2;
  /// Wide with the keypad at 1: on a screen too low for it at 2 beside the screen at this
  /// scale (see HandsetGeometry::Fit).
  bool keypadAtOne = false;
  bool fullscreen = false;
  /// One line for the log when --scale asked for more than the screen holds (and so was
  /// brought down to what fits); empty otherwise.
  std::string note;

  bool operator==(const WindowSettings&) const = default;

  /// The settings of this run on a desktop whose usable area is `display` (absent: not
  /// known). The layout: --layout, else the remembered one, else auto. The arrangement:
  /// the layout's, for auto the one HandsetGeometry::Fit gives the display. The scale:
  /// --scale, else the remembered one, else the largest that fits the display (2 when it
  /// is not known); a --scale larger than fits is brought down to it, with a `note`; a
  /// remembered one larger (a smaller screen since) or outside 1..kMaxScale gives what
  /// fits. Full screen with --fullscreen or when remembered so.
  static WindowSettings Choose(const GameOptions& options, const PreferenceStore& store,
                               std::optional<Size> display);

  /// The window that shows the arrangement at the scale (and the keypad at 1 where
  /// `keypadAtOne`), in points.
  Size WindowSize() const;

  /// Keeps the layout, the scale and the full-screen state in `store` (in memory; the
  /// store's next flush writes them).
  void Remember(PreferenceStore& store) const;
};

}  // namespace kolo::app
