/*
 * Turns a drawing made of text rows into a level record that tests can write to a file, search or
 * play. DrawLevel fills the start, the size and the tile codes in one pass. SetCode and Spike
 * serve what the characters cannot express: the first overwrites a cell of a finished record, the
 * second makes a patrol record that the caller adds to MoveSpikes itself.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "level/level_data.hpp"
#include "level/level_file.hpp"

namespace kolo::test {

/// Builds a level record from rows of characters, one a cell:
///   . empty  # brick  ^ floor spike  R revival point  E exit  M moving-spike cell
///   o u small upright ring (top, bottom)  < > small flat ring (left, right)
///   c small upright rim-only top  x code 11  L life pickup
inline LevelData DrawLevel(const std::vector<std::string>& rows, int startCol, int startRow,
                           int rings) {
  LevelData level;
  level.level = 1;
  level.mStartCol = startCol;
  level.mStartRow = startRow;
  level.mStartBallSize = 12;
  // Taken from the caller, not counted from the drawing: an o above a u is two cells but one ring,
  // so StepLevel passes 1.
  level.mTotalNumRings = rings;
  // The first row sets the width; with no rows, at(0) throws std::out_of_range.
  level.mTileMapWidth = static_cast<int>(rows.at(0).size());
  level.mTileMapHeight = static_cast<int>(rows.size());
  bool exitSeen = false;
  for (int j = 0; j < level.mTileMapHeight; ++j) {
    // Cells are appended row after row, so one short row would shift every cell below it.
    if (static_cast<int>(rows[j].size()) != level.mTileMapWidth)
      throw std::logic_error("rows of unequal width");
    for (int i = 0; i < level.mTileMapWidth; ++i) {
      int code = 0;
      switch (rows[j][i]) {
        case '.':
          code = 0;
          break;
        case '#':
          code = 1;
          break;
        case '^':
          code = 3;
          break;
        case 'R':
          code = 7;
          break;
        case 'E':
          code = 9;
          break;
        case 'M':
          code = 10;
          break;
        case 'x':
          code = 11;
          break;
        case 'o':
          code = 13;
          break;
        case 'u':
          code = 14;
          break;
        case '<':
          code = 15;
          break;
        case '>':
          code = 16;
          break;
        case 'c':
          code = 17;
          break;
        case 'L':
          code = 29;
          break;
        default:
          throw std::logic_error(std::string("unknown cell ") + rows[j][i]);
      }
      // Only the first E in reading order sets the exit position: with E at (12, 4) and (12, 5) it
      // is (12, 4).
      if (code == 9 && !exitSeen) {
        level.mExitPosX = i;
        level.mExitPosY = j;
        exitSeen = true;
      }
      level.tileMap.push_back(static_cast<int16_t>(code));
    }
  }
  return level;
}

// Leaves the exit position alone, even for code 9; an index outside the map throws.
inline void SetCode(LevelData& level, int col, int row, int code) {
  level.tileMap.at(static_cast<size_t>(level.GetIndexOf(col, row))) = static_cast<int16_t>(code);
}

inline MoveSpikeData Spike(int left, int top, int right, int bottom, int dx, int dy, int ox,
                           int oy) {
  MoveSpikeData d;
  d.mMOTopLeftX = static_cast<int16_t>(left);
  d.mMOTopLeftY = static_cast<int16_t>(top);
  d.mMOBotRightX = static_cast<int16_t>(right);
  d.mMOBotRightY = static_cast<int16_t>(bottom);
  d.mMODirectionX = static_cast<int16_t>(dx);
  d.mMODirectionY = static_cast<int16_t>(dy);
  d.mMOOffsetX = static_cast<int16_t>(ox);
  d.mMOOffsetY = static_cast<int16_t>(oy);
  return d;
}

}  // namespace kolo::test
