// The layout rule (which arrangement, at which whole scales, for a window's pixels), and
// the window settings of a run: command line over the remembered ones over what fits the
// desktop.

#include "window_settings.hpp"

#include <gtest/gtest.h>

#include <string>

#include "handset_layout.hpp"
#include "store/preference_store.hpp"
#include "store/temp_folder.hpp"

namespace kolo::app {
namespace {

constexpr Arrangement kHandset = Arrangement::Handset;
constexpr Arrangement kWide = Arrangement::Wide;

struct FitCase {
  int w, h;
  LayoutChoice choice;
  LayoutFit expected;
};

std::string Name(Arrangement a) {
  return a == kWide ? "wide" : "handset";
}

TEST(LayoutRule, EachWindowGetsTheArrangementShowingThePlayViewLargerAtWholeScales) {
  // The handset is 152 x 374; wide, the bezel (152 x 124) at the screen's scale beside the
  // display and keypad on their panel (158 x 260 with its gap) at the side's scale; both
  // over a 22-pixel banner.
  constexpr LayoutChoice kAuto = LayoutChoice::Auto;
  // clang-format off
  const FitCase table[] = {
      {152, 396, kAuto, {kHandset, 1, 1}},    // exactly the handset at 1; wide needs 304
      {304, 770, kAuto, {kHandset, 2, 2}},    // today's headless picture: wide reaches only 1
      {310, 282, kAuto, {kWide, 1, 1}},       // exactly wide at 1; no room for the handset
      {620, 542, kAuto, {kWide, 2, 2}},       // exactly wide at 2; the handset at 1
      // Too low for the keypad at 2 beside the screen at 2, where the rule above gives only
      // scale 1: wide with the keypad at 1 (its words as on the handset at 1), the screen
      // as large as that allows; the bezel at S and the side at 1 are 152 S + 158 x
      // max(124 S, 260), over the banner.
      {620, 541, kAuto, {kWide, 3, 1}},       // one pixel short of wide 2/2
      {462, 282, kAuto, {kWide, 2, 1}},       // exactly wide at 2 with the keypad at 1
      {461, 282, kAuto, {kWide, 1, 1}},       // one pixel short: wide at 1, as before
      {462, 281, kAuto, {kHandset, 1, 1}},    // too low for either: the handset at 1
      {960, 540, kAuto, {kWide, 4, 1}},       // 766 x 518 of 960 x 540
      {854, 480, kAuto, {kWide, 3, 1}},
      {640, 480, kAuto, {kWide, 3, 1}},
      {1000, 500, kAuto, {kWide, 3, 1}},
      {800, 500, kAuto, {kWide, 3, 1}},       // the browser's small window
      {2000, 400, kAuto, {kWide, 3, 1}},
      {300, 1500, kAuto, {kHandset, 1, 1}},   // too narrow for wide at 2
      {1024, 768, kAuto, {kWide, 4, 2}},      // the keypad at 2 where that fits
      {1280, 720, kAuto, {kWide, 5, 2}},
      {1366, 768, kAuto, {kWide, 6, 2}},      // 1228 x 766 of 1366 x 768
      {1920, 1080, kAuto, {kWide, 8, 3}},     // 1690 x 1014: the play view 1056 wide
      {1920, 1040, kAuto, {kWide, 8, 3}},     // the same less a task bar
      {3840, 2160, kAuto, {kWide, 16, 7}},    // the renderer's pixels of a high-DPI screen
      {800, 1280, kAuto, {kHandset, 3, 3}},   // portrait, both at 3: the handset
      {1080, 1920, kAuto, {kHandset, 5, 5}},
      {100, 100, kAuto, {kHandset, 1, 1}},    // too small for any: never below 1
      {0, 0, kAuto, {kHandset, 1, 1}},
      // A choice other than auto holds, at that arrangement's largest scale.
      {1920, 1080, LayoutChoice::Handset, {kHandset, 2, 2}},
      {304, 770, LayoutChoice::Wide, {kWide, 1, 1}},
      {100, 100, LayoutChoice::Wide, {kWide, 1, 1}},
      {960, 540, LayoutChoice::Wide, {kWide, 4, 1}},
      {960, 540, LayoutChoice::Handset, {kHandset, 1, 1}},
  };
  // clang-format on
  for (const FitCase& c : table) {
    const LayoutFit got = HandsetGeometry::Fit(c.choice, c.w, c.h);
    EXPECT_EQ(got, c.expected) << c.w << " x " << c.h << " " << LayoutChoiceName(c.choice)
                               << ": got " << Name(got.arrangement) << " " << got.scale << "/"
                               << got.sideScale;
  }
  // In a 1920 x 1080 window the play view is at least three times today's 264 pixels.
  EXPECT_GE(HandsetGeometry::Fit(kAuto, 1920, 1080).scale * 132, 3 * 264);
}

TEST(LayoutRule, TheWindowMadeForAnArrangementShowsItAtThatScale) {
  for (Arrangement arrangement : {kHandset, kWide}) {
    for (int scale = 1; scale <= 8; ++scale) {
      int w = 0;
      int h = 0;
      HandsetGeometry::WindowSizeFor(arrangement, scale, w, h);
      const LayoutChoice only = arrangement == kWide ? LayoutChoice::Wide : LayoutChoice::Handset;
      EXPECT_EQ(HandsetGeometry::Fit(only, w, h).scale, scale) << Name(arrangement) << scale;
      // One pixel less either way, and it no longer fits (never below 1): a smaller screen,
      // or, wide, the keypad at 1 where the keypad at 2 would leave the screen at 1.
      if (scale > 1) {
        const LayoutFit made = HandsetGeometry::Fit(only, w, h);
        for (const LayoutFit less :
             {HandsetGeometry::Fit(only, w - 1, h), HandsetGeometry::Fit(only, w, h - 1)}) {
          EXPECT_TRUE(less.scale < scale || less.sideScale < made.sideScale)
              << Name(arrangement) << " at " << scale << ": " << less.scale << "/"
              << less.sideScale;
        }
      }
      // Auto picks the arrangement the window was made for.
      EXPECT_EQ(HandsetGeometry::Fit(LayoutChoice::Auto, w, h).arrangement, arrangement)
          << Name(arrangement) << " at " << scale << ": " << w << " x " << h;
    }
  }
  int w = 0;
  int h = 0;
  HandsetGeometry::WindowSizeFor(2, w, h);
  EXPECT_EQ(w, 304);
  EXPECT_EQ(h, 770);
}

TEST(LayoutRule, TheChoiceHasANameForTheCommandLineAndTheStore) {
  for (LayoutChoice choice : {LayoutChoice::Auto, LayoutChoice::Handset, LayoutChoice::Wide})
    EXPECT_EQ(LayoutChoiceNamed(LayoutChoiceName(choice)), choice);
  EXPECT_EQ(LayoutChoiceName(LayoutChoice::Wide), "wide");
  EXPECT_EQ(LayoutChoiceNamed("Wide"), std::nullopt);
  EXPECT_EQ(LayoutChoiceNamed(""), std::nullopt);
}

struct Choice {
  const char* what;
  std::optional<int> scaleOption;
  bool fullscreenOption;
  std::optional<std::string> layoutOption;
  std::optional<int> storedScale;
  std::optional<int> storedFullscreen;
  std::optional<std::string> storedLayout;
  std::optional<WindowSettings::Size> display;
  LayoutChoice layout;
  Arrangement arrangement;
  int scale;
  bool fullscreen;
  bool noted;
};

TEST(WindowSettings, CommandLineOverRememberedOverWhatFits) {
  using L = LayoutChoice;
  const WindowSettings::Size desktop{1920, 1040};
  const WindowSettings::Size small{1024, 728};
  // clang-format off
  const Choice table[] = {
      {"first run: what fits",       {}, false, {}, {}, {}, {}, desktop, L::Auto, kWide, 8, false, false},
      {"first run, small screen",    {}, false, {}, {}, {}, {}, small,   L::Auto, kWide, 4, false, false},
      {"screen not known",           {}, false, {}, {}, {}, {}, {},      L::Auto, kHandset, 2, false, false},
      {"remembered scale",           {}, false, {}, 5,  0,  "auto", desktop, L::Auto, kWide, 5, false, false},
      {"remembered full screen",     {}, false, {}, 5,  1,  "auto", desktop, L::Auto, kWide, 5, true, false},
      {"remembered handset",         {}, false, {}, {}, {}, "handset", desktop, L::Handset, kHandset, 2, false, false},
      {"--layout over remembered",   {}, false, "handset", 6, 0, "wide", desktop, L::Handset, kHandset, 2, false, false},
      {"--layout wide",              {}, false, "wide", {}, {}, {}, small, L::Wide, kWide, 4, false, false},
      {"--scale that fits",          3,  false, {}, 5,  0,  {}, desktop, L::Auto, kWide, 3, false, false},
      {"--scale past what fits",     8,  false, "handset", {}, {}, {}, desktop, L::Handset, kHandset, 2, false, true},
      {"--scale, screen not known",  4,  false, {}, {}, {}, {}, {},      L::Auto, kHandset, 4, false, false},
      {"--fullscreen wins",          {}, true,  {}, 2,  0,  {}, desktop, L::Auto, kWide, 2, true, false},
      {"remembered, screen smaller", {}, false, {}, 7,  0,  {}, small,   L::Auto, kWide, 4, false, false},
      {"nonsense remembered",        {}, false, {}, -4, 7,  "tall", desktop, L::Auto, kWide, 8, false, false},
  };
  // clang-format on
  for (const Choice& c : table) {
    test::TempFolder folder;
    PreferenceStore store(folder.path());
    if (c.storedScale) store.SetInt(WindowSettings::SCALE_KEY, *c.storedScale);
    if (c.storedFullscreen) store.SetInt(WindowSettings::FULLSCREEN_KEY, *c.storedFullscreen);
    if (c.storedLayout) store.SetString(WindowSettings::LAYOUT_KEY, *c.storedLayout);
    GameOptions options;
    options.scale = c.scaleOption;
    options.fullscreen = c.fullscreenOption;
    options.layout = c.layoutOption;
    const WindowSettings got = WindowSettings::Choose(options, store, c.display);
    EXPECT_EQ(got.layout, c.layout) << c.what;
    EXPECT_EQ(got.arrangement, c.arrangement) << c.what;
    EXPECT_EQ(got.scale, c.scale) << c.what;
    EXPECT_EQ(got.fullscreen, c.fullscreen) << c.what;
    EXPECT_EQ(!got.note.empty(), c.noted) << c.what << ": " << got.note;
  }
}

TEST(WindowSettings, AScaleThatDoesNotFitSaysWhyInOneLine) {
  test::TempFolder folder;
  PreferenceStore store(folder.path());
  GameOptions options;
  options.scale = 6;
  const WindowSettings got = WindowSettings::Choose(options, store, WindowSettings::Size{800, 560});
  EXPECT_EQ(got.scale, 3);
  EXPECT_EQ(got.note,
            "Window: --scale 6 does not fit the screen (800 x 560 usable): the window opens at "
            "scale 3, the largest that fits");
}

TEST(WindowSettings, AScreenTooLowForTheKeypadAtTwoOpensTheWindowWithItAtOne) {
  // 960 x 540 usable: wide 4 with the keypad at 2 would be 924 x 542; with it at 1 the
  // window is 766 x 518, and the layout in it the same again.
  struct Case {
    std::optional<int> storedScale;
    WindowSettings::Size display;
    int scale;
    WindowSettings::Size window;
  };
  const Case cases[] = {
      {{}, {960, 540}, 4, {608 + 158, 496 + 22}},
      {2, {960, 540}, 2, {304 + 158, 260 + 22}},  // remembered: wide 2 with the keypad at 2 is 542
      {{}, {1920, 1040}, 8, {1216 + 474, 992 + 22}},  // the keypad at 3, as before
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    PreferenceStore store(folder.path());
    if (c.storedScale) store.SetInt(WindowSettings::SCALE_KEY, *c.storedScale);
    const WindowSettings got = WindowSettings::Choose({}, store, c.display);
    ASSERT_EQ(got.arrangement, kWide) << c.display.w << " x " << c.display.h;
    EXPECT_EQ(got.scale, c.scale) << c.display.w << " x " << c.display.h;
    const WindowSettings::Size window = got.WindowSize();
    EXPECT_EQ(window, c.window) << window.w << " x " << window.h;
    EXPECT_LE(window.w, c.display.w);
    EXPECT_LE(window.h, c.display.h);
    const LayoutFit inIt = HandsetGeometry::Fit(LayoutChoice::Auto, window.w, window.h);
    EXPECT_EQ(inIt.arrangement, kWide);
    EXPECT_EQ(inIt.scale, c.scale);
  }
}

TEST(WindowSettings, RememberedAcrossARestart) {
  test::TempFolder folder;
  WindowSettings kept;
  kept.layout = LayoutChoice::Wide;
  kept.arrangement = kWide;
  kept.scale = 3;
  kept.fullscreen = true;
  {
    PreferenceStore store(folder.path());
    kept.Remember(store);
    ASSERT_TRUE(store.Flush());
  }
  PreferenceStore store(folder.path());
  EXPECT_EQ(WindowSettings::Choose({}, store, WindowSettings::Size{1920, 1040}), kept);
  const WindowSettings::Size size = kept.WindowSize();
  EXPECT_EQ(size, (WindowSettings::Size{456 + 316, 520 + 22}));
}

}  // namespace
}  // namespace kolo::app
