#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "level/level_file.hpp"

namespace kolo::test {

/// The level record in `file`. Throws std::runtime_error with the reader's message when
/// the file does not read as a level: a fixture that fails to load is a broken test.
inline LevelData ReadLevelFixture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  LevelParseResult parsed = ParseLevelDataConfig(text.str(), file.string());
  if (!parsed.level) throw std::runtime_error(parsed.error);
  return std::move(*parsed.level);
}

/// A level the reader accepts holding `rings` small upright rings, two columns apart in
/// bands of three rows, over a brick floor; the ball starts at the left of the lowest row,
/// the exit is at its right.
inline LevelData LevelWithRings(int rings) {
  constexpr int kWidth = 200;
  constexpr int kPerBand = kWidth / 2 - 1;
  const int bands = (rings + kPerBand - 1) / kPerBand;
  LevelData level;
  level.level = 1;
  level.mTileMapWidth = kWidth;
  level.mTileMapHeight = 3 * bands + 2;
  level.tileMap.assign(static_cast<std::size_t>(kWidth) * level.mTileMapHeight, 0);
  const auto at = [&level](int i, int j) -> std::int16_t& {
    return level.tileMap[static_cast<std::size_t>(i + j * level.mTileMapWidth)];
  };
  for (int k = 0; k < rings; ++k) {
    const int i = 1 + 2 * (k % kPerBand);
    const int j = 3 * (k / kPerBand);
    at(i, j) = 13;
    at(i, j + 1) = 14;
  }
  const int bottom = level.mTileMapHeight - 1;
  for (int i = 0; i < kWidth; ++i)
    at(i, bottom) = 1;
  at(kWidth - 1, bottom - 1) = 9;
  level.mStartCol = 0;
  level.mStartRow = bottom - 1;
  level.mStartBallSize = 12;
  level.mExitPosX = kWidth - 1;
  level.mExitPosY = bottom - 1;
  level.mTotalNumRings = rings;
  return level;
}

}  // namespace kolo::test
