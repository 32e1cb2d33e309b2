#pragma once

#include <filesystem>
#include <string>

#include "level/level_data.hpp"

namespace kolo::level {

/// What to draw a level with, and at what size.
struct PictureOptions {
  std::filesystem::path assetsRoot;  ///< holds Config/TileDataConfig.json, sprites, templates
  int scale = 1;                     ///< output pixels per level pixel, 1..kMaxScale

  static constexpr int kMaxScale = 8;
  /// Largest picture made, in output pixels.
  static constexpr long long kMaxPixels = 64ll << 20;
};

/// Draws the whole of `level` as the game shows it at its start, through the game's own
/// drawing: the tile canvas with the tile sprite table, and every entity's view made from
/// its template by the running game's first pass (ball, rings, revival points, life
/// pickups, the exit, moving spikes where the first step puts them). One camera sees the
/// whole map, one level pixel to `scale` x `scale` output pixels. Then marks, one level
/// pixel wide, the start cell's ball box (magenta) and each moving spike's patrol
/// rectangle (orange), and writes a PNG to `outFile`.
///
/// `level` must be one the game's reader accepts. Returns an empty string on success, else
/// one line saying what failed (a tile table that cannot be read, a picture too large, a
/// file that cannot be written). Runs headless and silent.
std::string DrawLevelPicture(const LevelData& level, const PictureOptions& options,
                             const std::filesystem::path& outFile);

}  // namespace kolo::level
