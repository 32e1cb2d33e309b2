// Rules on the moving spikes and their patrol rectangles.

#include <cstdint>
#include <string>
#include <vector>

#include "check/check_rules.hpp"
#include "level/kolo_const.hpp"

namespace kolo::level {
namespace {

using K = KoloConst;

std::string SpikeName(size_t k) {
  // The set-up numbers the spikes from 1 in list order; designers see that number.
  return "moving spike " + std::to_string(k + 1);
}

// The lower right corner is exclusive, since CheckCells stops before it: (2, 3)-(4, 5) covers
// columns 2 and 3 of rows 3 and 4.
std::string Rect(const MoveSpikeData& d) {
  std::string out = CellText({d.mMOTopLeftX, d.mMOTopLeftY});
  out += "-";
  out += CellText({d.mMOBotRightX, d.mMOBotRightY});
  return out;
}

// The spike's own size is taken off the rectangle's side, so at the largest offset allowed the
// spike ends flush with the far side. Both 0 and the span itself pass.
void CheckOffset(const std::string& name, Cell corner, const char* key, int offset, int cells,
                 CheckReport& report) {
  const int span = cells * K::TILE_SIZE - K::SPIKE_SIZE;
  if (offset >= 0 && offset <= span) return;
  report.Broken(corner, name + ": " + key + " = " + std::to_string(offset) +
                            " is outside its span 0.." + std::to_string(span));
}

/// Walks the rectangle's cells; `owner` holds, per cell, 1 + the index of the first spike
/// whose rectangle covers it, else 0.
void CheckCells(const LevelData& level, size_t k, std::vector<uint32_t>& owner,
                CheckReport& report) {
  const MoveSpikeData& d = level.MoveSpikes[k];
  const std::string name = SpikeName(k);
  // A spike gets one line about shared cells, however many it shares.
  bool sharedTold = false;
  // One line for the rectangle, at its first cell not coded 10.
  int uncoded = 0;
  Cell first;
  int16_t firstCode = 0;
  for (int j = d.mMOTopLeftY; j < d.mMOBotRightY; ++j) {
    for (int i = d.mMOTopLeftX; i < d.mMOBotRightX; ++i) {
      const auto index = static_cast<size_t>(level.GetIndexOf(i, j));
      if (owner[index] != 0 && !sharedTold) {
        // The tile test looks only at the first spike that holds a cell.
        report.Broken({i, j}, name + " shares this cell with " + SpikeName(owner[index] - 1));
        sharedTold = true;
      } else if (owner[index] == 0) {
        // Storing k + 1 leaves 0 free to mean unclaimed. A claimed cell keeps its first owner, so
        // a third spike on it is told about the first, not the second.
        owner[index] = static_cast<uint32_t>(k + 1);
      }
      const int16_t code = level.tileMap[index];
      // Compared by base code, so a cell under water (10 + 64 = 74) passes too, while the line
      // shows the code as stored.
      if (BaseCode(code) != K::ID_MOVING_SPIKE_TILE) {
        if (uncoded == 0) {
          first = {i, j};
          firstCode = code;
        }
        ++uncoded;
      }
    }
  }
  if (uncoded == 1) {
    report.Broken(first, "this cell of " + name + "'s patrol rectangle " + Rect(d) + " is coded " +
                             std::to_string(firstCode) + ", not 10");
  } else if (uncoded > 1) {
    const int cells = (d.mMOBotRightX - d.mMOTopLeftX) * (d.mMOBotRightY - d.mMOTopLeftY);
    report.Broken(first, std::to_string(uncoded) + " of the " + std::to_string(cells) +
                             " cells of " + name + "'s patrol rectangle " + Rect(d) +
                             " are not coded 10, from this one (coded " +
                             std::to_string(firstCode) + ")");
  }
}

// The order matters: CheckCells indexes the tile map and `owner` without a bounds test, so the
// size and map tests must return first. A rectangle refused here claims no cells, and CheckSpikes
// may then warn about its cells coded 10.
void CheckSpike(const LevelData& level, size_t k, std::vector<uint32_t>& owner,
                CheckReport& report) {
  const MoveSpikeData& d = level.MoveSpikes[k];
  const std::string name = SpikeName(k);
  const Cell corner{d.mMOTopLeftX, d.mMOTopLeftY};
  const int cols = d.mMOBotRightX - d.mMOTopLeftX;
  const int rows = d.mMOBotRightY - d.mMOTopLeftY;
  // Swapped corners give a negative size and end here as well.
  if (cols < 2 || rows < 2) {
    report.Broken(corner,
                  name + ": the patrol rectangle " + Rect(d) + " is smaller than 2 x 2 cells");
    return;
  }
  // The exclusive corner may equal the map's size: on a map 10 cells wide, mMOBotRightX = 10
  // passes, as the last column walked is 9.
  if (d.mMOTopLeftX < 0 || d.mMOTopLeftY < 0 || d.mMOBotRightX > level.mTileMapWidth ||
      d.mMOBotRightY > level.mTileMapHeight) {
    report.Broken(corner, name + ": the patrol rectangle " + Rect(d) + " reaches outside the " +
                              std::to_string(level.mTileMapWidth) + " x " +
                              std::to_string(level.mTileMapHeight) + " map");
    return;
  }
  CheckCells(level, k, owner, report);
  CheckOffset(name, corner, "mMOOffsetX", d.mMOOffsetX, cols, report);
  CheckOffset(name, corner, "mMOOffsetY", d.mMOOffsetY, rows, report);
  if (d.mMODirectionX == 0 && d.mMODirectionY == 0) {
    report.Warn(corner, name + " never moves: mMODirectionX and mMODirectionY are 0");
  }
}

}  // namespace

// Expects a tile map of exactly width x height codes, the condition CheckMapShape tests, because
// `owner` takes its size from the map and is indexed by cell.
void CheckSpikes(const LevelData& level, CheckReport& report) {
  std::vector<uint32_t> owner(level.tileMap.size(), 0);
  for (size_t k = 0; k < level.MoveSpikes.size(); ++k) {
    CheckSpike(level, k, owner, report);
  }
  // Runs after every spike has been walked; sooner, a cell claimed by a later spike would be
  // reported as unpatrolled.
  for (int j = 0; j < level.mTileMapHeight; ++j) {
    for (int i = 0; i < level.mTileMapWidth; ++i) {
      const auto index = static_cast<size_t>(level.GetIndexOf(i, j));
      if (owner[index] == 0 && BaseCode(level.tileMap[index]) == K::ID_MOVING_SPIKE_TILE) {
        report.Warn({i, j}, "coded 10, but no moving spike patrols this cell");
      }
    }
  }
}

}  // namespace kolo::level
