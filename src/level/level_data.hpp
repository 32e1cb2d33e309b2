#pragma once

#include <cstdint>
#include <vector>

namespace kolo {

/// A moving spike: a 24-pixel square patrolling a rectangle of cells. The set-up numbers
/// the records (`id`, 1-based) and the spike system moves them in place every step.
struct MoveSpikeData {
  int id = 0;
  int16_t mMOTopLeftX = 0;    ///< first column of the patrol rectangle
  int16_t mMOTopLeftY = 0;    ///< first row
  int16_t mMOBotRightX = 0;   ///< first column right of the rectangle (exclusive)
  int16_t mMOBotRightY = 0;   ///< first row below the rectangle (exclusive)
  int16_t mMODirectionX = 0;  ///< pixels per step, sign flips at each end of the travel
  int16_t mMODirectionY = 0;
  int16_t mMOOffsetX = 0;  ///< pixels from the rectangle's left edge
  int16_t mMOOffsetY = 0;  ///< pixels from the rectangle's top edge

  bool operator==(const MoveSpikeData&) const = default;
};

/// One level: its tile map (one 16-bit code per 12-pixel cell, row after row), the ball's
/// start, the ring total and the moving spikes. Read-only for the game except the spike
/// records, which move in place; entities hold pointers into `MoveSpikes`, so the vector
/// must not be resized while a game runs on this record.
struct LevelData {
  int level = 0;
  int mStartCol = 0;
  int mStartRow = 0;
  int mStartBallSize = 0;  ///< 16 starts the large ball, anything else the small one
  int mExitPosX = 0;       ///< kept for the file format; the exit is found from the tiles
  int mExitPosY = 0;
  int mTotalNumRings = 0;
  int mTileMapWidth = 0;
  int mTileMapHeight = 0;
  std::vector<int16_t> tileMap;
  std::vector<MoveSpikeData> MoveSpikes;

  /// Code of column i, row j, sign-extended. Only the flat index i + j * width is checked:
  /// i equal to the width reads the next row's first column. Throws std::out_of_range when
  /// the flat index is below 0 or past the end of the map.
  int16_t GetTile(int i, int j) const;

  /// Grid id of a cell: i + j * width, unchecked.
  int GetIndexOf(int i, int j) const { return i + j * mTileMapWidth; }
};

}  // namespace kolo
