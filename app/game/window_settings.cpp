/*
 * Settles how the window opens from the command line, the remembered preferences and the display's
 * usable size. Choose works in a fixed order, since the layout decides the arrangement, the
 * arrangement decides which scale fits, and both decide the keypad's size. Remember stores the
 * outcome for the next Choose.
 */
#include "window_settings.hpp"

#include <algorithm>

#include "store/preference_store.hpp"

namespace kolo::app {

namespace {

/// The largest scale of `arrangement` in `display`, at least 1 and at most kMaxScale.
int FitOf(Arrangement arrangement, WindowSettings::Size display) {
  // Passing the arrangement as a fixed layout keeps Fit from picking the other one, as it may for
  // Auto.
  const LayoutChoice only =
      arrangement == Arrangement::Wide ? LayoutChoice::Wide : LayoutChoice::Handset;
  return std::clamp(HandsetGeometry::Fit(only, display.w, display.h).scale, 1,
                    GameOptions::kMaxScale);
}

}  // namespace

WindowSettings WindowSettings::Choose(const GameOptions& options, const PreferenceStore& store,
                                      std::optional<Size> display) {
  WindowSettings settings;
  std::optional<LayoutChoice> chosen;
  if (options.layout) chosen = LayoutChoiceNamed(*options.layout);
  if (!chosen) chosen = LayoutChoiceNamed(store.GetString(LAYOUT_KEY));
  settings.layout = chosen.value_or(LayoutChoice::Auto);
  settings.arrangement =
      settings.layout == LayoutChoice::Wide ? Arrangement::Wide : Arrangement::Handset;
  // With Auto and no known display, the handset arrangement set above stands.
  if (settings.layout == LayoutChoice::Auto && display)
    settings.arrangement =
        HandsetGeometry::Fit(LayoutChoice::Auto, display->w, display->h).arrangement;
  const int fit = display ? FitOf(settings.arrangement, *display) : 2;
  // A missing entry reads as 0, which is below 1 and so falls through to the fit. With no display
  // the fit is 2, so a remembered 3 gives 2 as well.
  const int stored = store.GetInt(SCALE_KEY, 0);
  if (options.scale) {
    settings.scale = *options.scale;
    if (display && settings.scale > fit) {
      settings.note = "Window: --scale " + std::to_string(settings.scale) +
                      " does not fit the screen (" + std::to_string(display->w) + " x " +
                      std::to_string(display->h) + " usable): the window opens at scale " +
                      std::to_string(fit) + ", the largest that fits";
      settings.scale = fit;
    }
  } else if (stored >= 1 && stored <= std::min(fit, GameOptions::kMaxScale)) {
    settings.scale = stored;
  } else {
    settings.scale = fit;
  }
  // A screen too low for the keypad at 2 beside the screen at this scale (960 x 540):
  // the window the layout rule gives it the keypad at 1 in.
  if (display && settings.arrangement == Arrangement::Wide) {
    // Measured while keypadAtOne is still false, so this is the size with the normal keypad;
    // arrangement and scale must be set by now.
    const Size standard = settings.WindowSize();
    settings.keypadAtOne = standard.w > display->w || standard.h > display->h;
  }
  settings.fullscreen = options.fullscreen || store.GetInt(FULLSCREEN_KEY, 0) == 1;
  return settings;
}

WindowSettings::Size WindowSettings::WindowSize() const {
  Size size;
  if (keypadAtOne && arrangement == Arrangement::Wide) {
    HandsetGeometry::WindowSizeFor(LayoutFit{Arrangement::Wide, scale, 1}, size.w, size.h);
  } else {
    HandsetGeometry::WindowSizeFor(arrangement, scale, size.w, size.h);
  }
  return size;
}

void WindowSettings::Remember(PreferenceStore& store) const {
  // The scale kept is the one in use: --scale 5 where 3 fits stores 3. Arrangement and keypadAtOne
  // are left out because Choose derives them again for each display.
  store.SetInt(SCALE_KEY, scale);
  store.SetInt(FULLSCREEN_KEY, fullscreen ? 1 : 0);
  store.SetString(LAYOUT_KEY, std::string(LayoutChoiceName(layout)));
}

}  // namespace kolo::app
