// kolo-level draw of maps far larger than ours (release build, shipped assets): the time of
// the whole drawing, written to a PNG, and the peak memory of the process, each size in a
// child process of its own so that its peak is its own.
//
//   build/release/bench/level_tool_draw_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "child_process.hpp"
#include "draw/level_picture.hpp"
#include "level/level_data.hpp"

namespace {

/// `width` x `height` cells: a brick border and a brick in every seventh cell, a band of
/// water, a ring, the start at the bottom left and the exit at the bottom right.
kolo::LevelData BigLevel(int width, int height) {
  kolo::LevelData level;
  level.level = 1;
  level.mTileMapWidth = width;
  level.mTileMapHeight = height;
  level.tileMap.assign(static_cast<std::size_t>(width) * height, 0);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const bool brick =
          i == 0 || j == 0 || i == width - 1 || j == height - 1 || (i * 3 + j) % 7 == 0;
      const bool wet = j > height / 2 && j < height / 2 + 60;
      level.tileMap[static_cast<std::size_t>(i + j * width)] =
          static_cast<std::int16_t>((brick ? 1 : 0) | (wet && !brick ? 64 : 0));
    }
  }
  const auto set = [&level, width](int i, int j, int code) {
    level.tileMap[static_cast<std::size_t>(i + j * width)] = static_cast<std::int16_t>(code);
  };
  const int bottom = height - 2;
  set(2, bottom, 0);
  set(2, bottom - 1, 0);
  set(8, bottom - 1, 13);
  set(8, bottom, 14);
  set(width - 3, bottom, 9);
  set(width - 3, bottom - 1, 9);
  level.mStartCol = 2;
  level.mStartRow = bottom - 1;
  level.mStartBallSize = 12;
  level.mTotalNumRings = 1;
  return level;
}

struct Figures {
  double seconds = 0;
  double peakMB = 0;
};

void BM_DrawBigLevel(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int scale = static_cast<int>(state.range(2));
  Figures figures;
  for (auto _ : state) {
    const bool drawn = kolo::bench::RunInChild(
        [&](Figures& measured) {
          const kolo::LevelData level = BigLevel(width, height);
          kolo::level::PictureOptions options;
          options.assetsRoot = KOLO_ASSETS_DIR;
          options.scale = scale;
          const auto out = std::filesystem::temp_directory_path() / "kolo-bench-draw.png";
          const auto start = std::chrono::steady_clock::now();
          const std::string error = kolo::level::DrawLevelPicture(level, options, out);
          measured.seconds =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          measured.peakMB = static_cast<double>(kolo::bench::PeakResidentKilobytes()) / 1024.0;
          std::filesystem::remove(out);
          return error.empty();
        },
        figures);
    if (!drawn) {
      state.SkipWithError("the level was not drawn");
      break;
    }
    state.SetIterationTime(figures.seconds);
  }
  state.counters["peak_rss_MB"] = figures.peakMB;
}
BENCHMARK(BM_DrawBigLevel)
    // width, height, scale
    ->Args({600, 400, 1})
    ->Args({680, 680, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
