// The whole game on levels far larger than ours, headless with the software renderer
// (release build, shipped assets): the set-up of the level (its map and its entities), the
// time of a frame while the ball rolls right and the camera scrolls, and the peak memory of
// the process. Each size runs in a child process of its own, so that its peak is its own.
//
//   build/release/bench/game_big_level_bench
//
// The sizes: 600 x 400 and 1024 x 1024 (the largest the game promises to play at full
// speed, within 400 MB), 4096 x 4096 (as many cells as the format allows), a map one room
// high and 2^20 cells wide, and a level holding as many rings as the game plays.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "child_process.hpp"
#include "engine/engine.hpp"
#include "engine/renderer_2d.hpp"
#include "flow/game_controller.hpp"
#include "flow/game_screen.hpp"
#include "handset_layout.hpp"
#include "handset_scene.hpp"
#include "level/level_data.hpp"
#include "level/saved_game/save_data.hpp"
#include "store/preference_store.hpp"

namespace {

using Clock = std::chrono::steady_clock;

/// A level of `width` x `height` cells: a brick border, a floor every seven rows with a gap
/// every 16 columns, a brick every so often, water in the lower left quarter, a floor spike
/// now and then, a small upright ring every `ringEvery` columns on the lowest floor (or on
/// every floor), the exit at the far right. Dense enough that a view of it draws as a real
/// level does.
std::shared_ptr<kolo::LevelData> BigLevel(int width, int height, int ringEvery = 64,
                                          bool ringsOnEveryFloor = false) {
  auto level = std::make_shared<kolo::LevelData>();
  level->level = 1;
  level->mTileMapWidth = width;
  level->mTileMapHeight = height;
  level->tileMap.assign(static_cast<std::size_t>(width) * height, 0);
  const auto set = [&](int i, int j, int code) {
    level->tileMap[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * width] =
        static_cast<std::int16_t>(code);
  };
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const bool border = i == 0 || j == 0 || i == width - 1 || j == height - 1;
      const bool floor = j % 7 == 6 && i % 16 > 1;
      const bool brick = (i * 7 + j * 13) % 23 == 0 && j < height - 4;
      const bool wet = i < width / 2 && j > height / 2;
      int code = border || floor || brick ? 1 : 0;
      if (code == 0 && j % 7 == 5 && i % 16 == 9 && j < height - 4) code = 3;
      if (wet) code |= 64;
      set(i, j, code);
    }
  }
  const int bottom = height - 2;
  int rings = 0;
  for (int j = ringsOnEveryFloor ? 5 : bottom; j <= bottom; j += 7) {
    for (int i = 40; i < width - 8; i += ringEvery) {
      if (j == 5 && height < 8) break;
      set(i, j - 1, 13);
      set(i, j, 14);
      ++rings;
    }
  }
  set(width - 3, bottom - 1, 9);
  set(width - 3, bottom, 9);
  level->mTotalNumRings = rings;
  level->mStartCol = 2;
  level->mStartRow = bottom - 1;
  level->mStartBallSize = 12;
  level->mExitPosX = width - 3;
  level->mExitPosY = bottom - 1;
  return level;
}

struct Figures {
  double setupMs = 0;
  double frameMs = 0;
  double peakMB = 0;
  double drawn = 0;
  double visited = 0;
};

/// In this (child) process: the handset, the level shown and started, then `frames`
/// frames with Right held.
Figures PlayBigLevel(int width, int height, int frames, int ringEvery, bool everyFloor) {
  const auto data = std::filesystem::temp_directory_path() / "kolo-bench-big-level";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  kolo::PreferenceStore store(data);
  kolo::engine::EngineConfig config;
  config.headless = true;
  config.audio = false;
  config.assetsRoot = KOLO_ASSETS_DIR;
  config.fixedFrameSeconds = 1.0f / 60.0f;
  kolo::app::HandsetGeometry::WindowSizeFor(2, config.windowWidthPx, config.windowHeightPx);
  kolo::engine::Engine engine(config);
  kolo::app::HandsetOptions options;
  options.store = &store;
  options.ads = false;
  options.analytics = false;
  kolo::app::Handset parts = kolo::app::BuildHandset(engine, options);
  engine.RunFrames(1);
  std::shared_ptr<kolo::LevelData> level = BigLevel(width, height, ringEvery, everyFloor);
  auto save = std::make_shared<kolo::KoloSaveData>();
  save->level = 1;
  Figures figures;
  const auto setup = Clock::now();
  parts.controller->ChangeToGameScreen();
  parts.gameScreen->LoadLevel(level, save);
  engine.RunFrames(1);
  figures.setupMs = std::chrono::duration<double, std::milli>(Clock::now() - setup).count();
  engine.RunFrames(60);  // the level starts running after its second
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_RIGHT;
  SDL_PushEvent(&e);
  const auto start = Clock::now();
  engine.RunFrames(frames);
  figures.frameMs =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
  figures.drawn = static_cast<double>(engine.renderer2d().lastDrawnCount());
  figures.visited = static_cast<double>(engine.renderer2d().lastVisitedCount());
  figures.peakMB = static_cast<double>(kolo::bench::PeakResidentKilobytes()) / 1024.0;
  return figures;
}

void BM_BigLevel(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int frames = static_cast<int>(state.range(2));
  const int ringEvery = static_cast<int>(std::abs(state.range(3)));
  const bool everyFloor = state.range(3) < 0;
  Figures figures;
  for (auto _ : state) {
    const bool played = kolo::bench::RunInChild(
        [&](Figures& measured) {
          measured = PlayBigLevel(width, height, frames, ringEvery, everyFloor);
          return true;
        },
        figures);
    if (!played) {
      state.SkipWithError("the game did not play the level");
      break;
    }
    state.SetIterationTime(figures.frameMs / 1000.0);
  }
  state.counters["setup_ms"] = figures.setupMs;
  state.counters["frame_ms"] = figures.frameMs;
  state.counters["peak_rss_MB"] = figures.peakMB;
  state.counters["sprites_drawn"] = figures.drawn;
  state.counters["sprites_visited"] = figures.visited;
}
BENCHMARK(BM_BigLevel)
    // width, height, frames, a ring every N columns (negative: on every floor)
    ->Args({600, 400, 400, 64})
    ->Args({1024, 1024, 400, 64})
    ->Args({4096, 4096, 400, 64})
    ->Args({1048576, 7, 400, 256})
    // As many rings as a level the game plays may hold (kMaxLevelEntities): 8030.
    ->Args({1024, 1024, 400, -18})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
