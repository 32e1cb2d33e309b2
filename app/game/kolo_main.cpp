// kolo: the game in a window, or headless for tests and screenshots.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/data_folder.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "game_options.hpp"
#include "handset_layout.hpp"
#include "handset_scene.hpp"
#include "key_script.hpp"
#include "store/preference_store.hpp"

namespace {

using kolo::app::GameOptions;
using kolo::app::HandsetGeometry;
using kolo::app::KeyEvent;

constexpr int kBadUsage = 2;
constexpr int kHeadlessScale = 2;

std::filesystem::path AssetsRoot() {
  if (const char* env = std::getenv("KOLO_ASSETS_DIR"); env != nullptr && *env != '\0') return env;
  return KOLO_ASSETS_DIR;
}

/// The largest whole scale at which the handset fits the desktop, before any window.
int ScaleForDisplay() {
  int scale = 2;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return scale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // Room for the window's title bar and frame.
    scale = HandsetGeometry::FitScale(usable.w, usable.h - 40);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return scale;
}

kolo::engine::EngineConfig ConfigFor(const GameOptions& options) {
  kolo::engine::EngineConfig config;
  config.headless = options.headless;
  config.title = "Kolo";
  config.assetsRoot = AssetsRoot();
  config.fixedFrameSeconds = 1.0f / 60.0f;
  config.audio = !options.headless && !options.mute;
  config.fullscreen = options.fullscreen;
  // The game draws a 132 x 96 view scaled once and a small handset: SDL's software
  // renderer does that in well under a millisecond, and a GL driver would more than
  // quintuple the memory (Mesa alone maps some 60 MB).
  config.softwareRenderer = true;
  const int scale = options.scale      ? *options.scale
                    : options.headless ? kHeadlessScale
                                       : ScaleForDisplay();
  HandsetGeometry::WindowSizeFor(scale, config.windowWidthPx, config.windowHeightPx);
  return config;
}

void PushKey(const KeyEvent& event) {
  SDL_Event e{};
  e.type = event.down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = event.down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = event.key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(event.key);
  SDL_PushEvent(&e);
}

/// Exactly `frames` frames at the fixed frame time, each after its key events.
void RunHeadless(kolo::engine::Engine& engine, std::uint64_t frames,
                 const std::vector<KeyEvent>& keys) {
  std::size_t next = 0;
  for (std::uint64_t frame = 1; frame <= frames && !engine.quitRequested(); ++frame) {
    for (; next < keys.size() && keys[next].frame == frame; ++next)
      PushKey(keys[next]);
    engine.RunFrames(1);
  }
}

int Play(const GameOptions& options, const std::vector<KeyEvent>& keys) {
  // Nor a GL texture behind the window's own framebuffer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  kolo::PreferenceStore store(kolo::engine::DataFolder(),
                              [](std::string_view line) { kolo::engine::Log::Write(line); });
  kolo::engine::Engine engine(ConfigFor(options));
  kolo::app::HandsetOptions handset;
  handset.store = &store;
  handset.ads = !options.noAds;
  handset.analytics = !options.noAnalytics;
  kolo::app::BuildHandset(engine, handset);
  if (options.headless) {
    RunHeadless(engine, *options.frames, keys);
  } else {
    engine.Run();
  }
  int status = EXIT_SUCCESS;
  if (options.screenshotPath && !engine.CaptureFrame(*options.screenshotPath))
    status = EXIT_FAILURE;
  // Ending the run is quitting the application: the level in play is saved.
  engine.Quit();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<GameOptions> options = GameOptions::Parse(args, error);
  if (!options) {
    std::cerr << "kolo: " << error << "\n";
    return kBadUsage;
  }
  if (options->help) {
    std::cout << kolo::app::GameUsage();
    return EXIT_SUCCESS;
  }
  std::vector<KeyEvent> keys;
  if (options->keysPath) {
    auto script = kolo::app::ReadKeyScript(*options->keysPath, error);
    if (!script) {
      std::cerr << "kolo: " << error << "\n";
      return kBadUsage;
    }
    keys = std::move(*script);
  }
  if (options->dataDir) setenv("KOLO_DATA_DIR", options->dataDir->c_str(), 1);
  if (options->headless) {
    // No window and no sound device, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  try {
    return Play(*options, keys);
  } catch (const std::exception& failure) {
    std::cerr << "kolo: " << failure.what() << "\n";
    return EXIT_FAILURE;
  }
}
