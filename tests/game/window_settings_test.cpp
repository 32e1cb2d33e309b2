// The handset's whole scale for a window's pixels, and the window settings of a run:
// command line over the remembered ones over what fits the desktop.

#include "window_settings.hpp"

#include <gtest/gtest.h>

#include "handset_layout.hpp"
#include "store/preference_store.hpp"
#include "store/temp_folder.hpp"

namespace kolo::app {
namespace {

struct Fit {
  int w, h, scale;
};

TEST(HandsetFit, TheLargestWholeScaleThatFitsBothWays) {
  // The handset is 152 x 374 pixels, with a 22-pixel banner strip under it.
  // clang-format off
  const Fit table[] = {
      {152, 396, 1},     // exactly scale 1
      {303, 792, 1},     // one pixel short of scale 2 across
      {304, 770, 2},     // exactly scale 2
      {304, 769, 1},     // one pixel short of scale 2 down
      {1920, 1080, 2},   // a landscape desktop: the height decides
      {1920, 1040, 2},   // the same less a task bar
      {3840, 2160, 5},   // its high-DPI double: the renderer's pixels, not the points
      {2560, 1600, 4},
      {800, 4000, 5},    // tall and narrow: the width decides
      {100, 100, 1},     // too small for any: never below 1
      {0, 0, 1},
  };
  // clang-format on
  for (const Fit& f : table) {
    EXPECT_EQ(HandsetGeometry::FitScale(f.w, f.h), f.scale) << f.w << " x " << f.h;
    int w = 0;
    int h = 0;
    HandsetGeometry::WindowSizeFor(f.scale, w, h);
    // The window made for a scale shows the handset at that scale.
    EXPECT_EQ(HandsetGeometry::FitScale(w, h), f.scale);
  }
}

struct Choice {
  std::optional<int> option;  // --scale
  bool fullscreenOption;
  std::optional<int> storedScale;
  std::optional<int> storedFullscreen;
  int fit;
  WindowSettings expected;
};

TEST(WindowSettings, CommandLineOverRememberedOverWhatFits) {
  // clang-format off
  const Choice table[] = {
      {{},  false, {},  {},  3, {3, false}},  // first run: what fits
      {{},  false, 2,   0,   3, {2, false}},  // remembered
      {{},  false, 2,   1,   3, {2, true}},
      {4,   false, 2,   0,   3, {4, false}},  // --scale wins, even past what fits
      {{},  true,  2,   0,   3, {2, true}},   // --fullscreen wins
      {{},  false, 5,   0,   3, {3, false}},  // remembered on a bigger screen: what fits now
      {{},  false, 0,   7,   2, {2, false}},  // nonsense remembered: what fits, windowed
      {{},  false, -4,  {},  9, {8, false}},  // never past the largest scale
  };
  // clang-format on
  for (const Choice& c : table) {
    test::TempFolder folder;
    PreferenceStore store(folder.path());
    if (c.storedScale) store.SetInt(WindowSettings::SCALE_KEY, *c.storedScale);
    if (c.storedFullscreen) store.SetInt(WindowSettings::FULLSCREEN_KEY, *c.storedFullscreen);
    GameOptions options;
    options.scale = c.option;
    options.fullscreen = c.fullscreenOption;
    const WindowSettings got = WindowSettings::Choose(options, store, c.fit);
    EXPECT_EQ(got, c.expected) << "got " << got.scale << "/" << got.fullscreen;
  }
}

TEST(WindowSettings, RememberedAcrossARestart) {
  test::TempFolder folder;
  {
    PreferenceStore store(folder.path());
    WindowSettings{3, true}.Remember(store);
    ASSERT_TRUE(store.Flush());
  }
  PreferenceStore store(folder.path());
  EXPECT_EQ(WindowSettings::Choose({}, store, 4), (WindowSettings{3, true}));
}

}  // namespace
}  // namespace kolo::app
