// The whole game, headless with the software renderer (release build, shipped assets):
// the time from start to the first presented menu frame, the peak memory while playing
// a level, the input latency in frames from a key going down to the first frame
// that shows the ball moving, and one frame of play in windows of three sizes (the upright
// handset of the headless pictures, and the wide layout of two landscape windows).

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "flow/game_entry.hpp"
#include "handset_layout.hpp"
#include "handset_scene.hpp"
#include "store/preference_store.hpp"
#include "world/contexts.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace {

using kolo::engine::Engine;

/// A fresh, empty data folder, so no saved game or setting changes what is measured.
std::filesystem::path FreshDataFolder() {
  const auto folder = std::filesystem::temp_directory_path() / "kolo-bench-data";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  setenv("KOLO_DATA_DIR", folder.c_str(), 1);
  return folder;
}

struct Game {
  std::unique_ptr<kolo::PreferenceStore> store;
  std::unique_ptr<Engine> engine;
  kolo::app::Handset parts;

  /// A window of w x h pixels; 0 x 0: the handset at 2.
  explicit Game(int w = 0, int h = 0) {
    const auto data = FreshDataFolder();
    store = std::make_unique<kolo::PreferenceStore>(data);
    kolo::engine::EngineConfig config;
    config.headless = true;
    config.audio = false;
    config.assetsRoot = KOLO_ASSETS_DIR;
    config.fixedFrameSeconds = 1.0f / 60.0f;
    kolo::app::HandsetGeometry::WindowSizeFor(2, config.windowWidthPx, config.windowHeightPx);
    if (w > 0 && h > 0) {
      config.windowWidthPx = w;
      config.windowHeightPx = h;
    }
    engine = std::make_unique<Engine>(config);
    kolo::app::HandsetOptions options;
    options.store = store.get();
    options.analyticsFolder = data;
    parts = kolo::app::BuildHandset(*engine, options);
  }

  void Key(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    SDL_PushEvent(&e);
  }

  kolo::GameEntity* Ball() const {
    kolo::Contexts* contexts = parts.entry->contexts();
    return contexts == nullptr ? nullptr
                               : contexts->game()
                                     .GetGroup(kolo::GameMatcher::Ball())
                                     .GetSingleEntity<kolo::GameEntity>();
  }

  /// New game from the menu, then until the level runs and the ball lies still.
  void StartLevelOne() {
    engine->RunFrames(2);
    Key(SDL_SCANCODE_RETURN, true);
    engine->RunFrames(1);
    Key(SDL_SCANCODE_RETURN, false);
    engine->RunFrames(120);
  }
};

long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

void BM_StartToFirstMenuFrame(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    game.engine->RunFrames(1);  // Start shows the menu; the frame is drawn and presented
    benchmark::DoNotOptimize(game.parts.menuView);
  }
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlayLevelPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    game.StartLevelOne();
    game.Key(SDL_SCANCODE_RIGHT, true);
    game.engine->RunFrames(600);  // ten seconds of play
    game.Key(SDL_SCANCODE_RIGHT, false);
    game.engine->RunFrames(60);
  }
  // The whole process, benchmark library included: an upper bound for kolo's own.
  state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_PlayLevelPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InputLatencyFrames(benchmark::State& state) {
  int worst = 0;
  int total = 0;
  int samples = 0;
  for (auto _ : state) {
    Game game;
    game.StartLevelOne();
    // Key down at each phase of the two-frame step cycle. The key goes down in frame f
    // (the frame that reads it); the ball is seen moving in frame g, drawn at its end:
    // the latency is g - f.
    for (std::uint64_t phase = 0; phase < 2; ++phase) {
      game.engine->RunFrames(90);  // still again
      if (game.engine->frameCount() % 2 != phase) game.engine->RunFrames(1);
      const int x = game.Ball()->position()->x;
      game.Key(SDL_SCANCODE_RIGHT, true);
      game.engine->RunFrames(1);
      int frames = 0;
      while (frames < 30 && game.Ball()->position()->x == x) {
        game.engine->RunFrames(1);
        ++frames;
      }
      game.Key(SDL_SCANCODE_RIGHT, false);
      game.engine->RunFrames(1);
      worst = std::max(worst, frames);
      total += frames;
      ++samples;
    }
  }
  state.counters["worst_frames"] = worst;
  state.counters["mean_frames"] = static_cast<double>(total) / std::max(samples, 1);
}
BENCHMARK(BM_InputLatencyFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

/// One frame of level 1 while the ball rolls, by the software renderer: the play view
/// drawn again, and the handset only where a key or the display changed.
void BM_PlayFrame(benchmark::State& state) {
  Game game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  game.StartLevelOne();
  game.Key(SDL_SCANCODE_RIGHT, true);
  for (auto _ : state)
    game.engine->RunFrames(1);
  game.Key(SDL_SCANCODE_RIGHT, false);
  state.counters["scale"] = game.parts.layout->scale();
}
BENCHMARK(BM_PlayFrame)
    ->Args({0, 0})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
