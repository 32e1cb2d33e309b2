/*
 * Settles the window's scale and full-screen state from the options, the store and the desktop
 * fit, and stores them under the keys it reads.
 */
#include "window_settings.hpp"

#include <algorithm>

#include "store/preference_store.hpp"

namespace kolo::app {

WindowSettings WindowSettings::Choose(const GameOptions& options, const PreferenceStore& store,
                                      int fitScale) {
  WindowSettings settings;
  // A fit of 0 becomes 1. With a fit of 3, a stored 4 gives 3 and a stored 2 stays 2.
  const int fit = std::clamp(fitScale, 1, GameOptions::kMaxScale);
  const int stored = store.GetInt(SCALE_KEY, 0);
  if (options.scale) {
    settings.scale = *options.scale;
  } else if (stored >= 1 && stored <= fit) {
    settings.scale = stored;
  } else {
    settings.scale = fit;
  }
  settings.fullscreen = options.fullscreen || store.GetInt(FULLSCREEN_KEY, 0) == 1;
  return settings;
}

void WindowSettings::Remember(PreferenceStore& store) const {
  store.SetInt(SCALE_KEY, scale);
  store.SetInt(FULLSCREEN_KEY, fullscreen ? 1 : 0);
}

}  // namespace kolo::app
