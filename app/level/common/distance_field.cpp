/*
 * Measures steps to the nearest target by a breadth-first walk that starts at all targets at once.
 * FreeCells is the costly part, probing every cell, so its result is passed in and can serve
 * several fields. The constructor does the whole walk, and At only looks up the outcome.
 */
#include "common/distance_field.hpp"

#include <deque>

#include "common/room_probe.hpp"

namespace kolo::level {

std::vector<uint8_t> DistanceField::FreeCells(const LevelData& level) {
  RoomProbe probe(level);
  std::vector<uint8_t> free(level.tileMap.size(), 0);
  for (int j = 0; j < level.mTileMapHeight; ++j) {
    for (int i = 0; i < level.mTileMapWidth; ++i) {
      // Only Room::Clear counts as free; any other answer of the probe blocks the cell.
      free[static_cast<size_t>(level.GetIndexOf(i, j))] =
          probe.At({i, j}, BallForm::SmallBall) == Room::Clear ? 1 : 0;
    }
  }
  return free;
}

// `freeCells` needs one entry per cell, in row order.
DistanceField::DistanceField(const LevelData& level, const std::vector<uint8_t>& freeCells,
                             const std::vector<Cell>& targets)
    : _width(level.mTileMapWidth),
      _height(level.mTileMapHeight),
      _distance(level.tileMap.size(), kFar) {
  std::deque<Cell> queue;
  for (const Cell t : targets) {
    if (t.col < 0 || t.col >= _width || t.row < 0 || t.row >= _height) continue;
    _distance[static_cast<size_t>(t.col + t.row * _width)] = 0;
    queue.push_back(t);
  }
  constexpr Cell kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (!queue.empty()) {
    const Cell c = queue.front();
    queue.pop_front();
    const int next = _distance[static_cast<size_t>(c.col + c.row * _width)] + 1;
    for (const Cell s : kSteps) {
      const Cell n{c.col + s.col, c.row + s.row};
      if (n.col < 0 || n.col >= _width || n.row < 0 || n.row >= _height) continue;
      const auto index = static_cast<size_t>(n.col + n.row * _width);
      // Room is asked only of cells being entered, so a blocked target still spreads to its free
      // neighbours. The distance test stops cells from being queued again without a shorter way.
      if (freeCells[index] == 0 || _distance[index] <= next) continue;
      _distance[index] = next;
      queue.push_back(n);
    }
  }
}

int DistanceField::At(Cell cell) const {
  if (cell.col < 0 || cell.col >= _width || cell.row < 0 || cell.row >= _height) return kFar;
  return _distance[static_cast<size_t>(cell.col + cell.row * _width)];
}

}  // namespace kolo::level
