/*
 * Searches a graph whose nodes are a cell paired with the climb left there. The constructor links
 * each move backwards, from the node reached to the node it started from, and Field walks those
 * links outwards from the targets. One object can so serve many target sets, while At reads a
 * field by the same node numbering and must be given one made by the same object.
 */
#include "common/climb_distance.hpp"

#include <deque>

#include "level/kolo_const.hpp"

namespace kolo::level {

// Each cell takes climbCells + 1 nodes, for 0 up to the whole climb: with climbCells = 3, cell 5
// with 2 left is node 5 * 4 + 2 = 22.
ClimbDistance::ClimbDistance(const LevelData& level, const std::vector<uint8_t>& freeCells,
                             int climbCells, bool gravityUp)
    : _width(level.mTileMapWidth),
      _height(level.mTileMapHeight),
      _climbCells(climbCells),
      _down(gravityUp ? -1 : 1),
      _free(freeCells),
      _wet(level.tileMap.size(), 0),
      _predecessors(level.tileMap.size() * static_cast<size_t>(climbCells + 1)) {
  for (size_t k = 0; k < level.tileMap.size(); ++k)
    _wet[k] = (level.tileMap[k] & KoloConst::ID_WATER_FLAG) != 0 ? 1 : 0;
  for (int row = 0; row < _height; ++row) {
    for (int col = 0; col < _width; ++col) {
      if (!Free(col, row)) continue;
      const int cell = col + row * _width;
      for (int climb = 0; climb <= _climbCells; ++climb) {
        // Standing or floating gives the whole climb back before the move.
        const int left = Supported(col, row) ? _climbCells : climb;
        const int from = Node(cell, climb);
        Link(from, col - 1, row, left);
        Link(from, col + 1, row, left);
        // Each cell up costs one climb: with 3, a ball leaving the floor rises three cells through
        // open air and has no link to a fourth. Falling leaves 0, so it cannot rise again before
        // it is supported, while sideways moves keep what is left.
        if (left > 0) Link(from, col, row - _down, left - 1);
        Link(from, col, row + _down, 0);
      }
    }
  }
}

bool ClimbDistance::Free(int col, int row) const {
  return col >= 0 && col < _width && row >= 0 && row < _height &&
         _free[static_cast<size_t>(col + row * _width)] != 0;
}

// The map's edge holds the ball like a blocked cell. Expects a cell inside the map.
bool ClimbDistance::Supported(int col, int row) const {
  if (_wet[static_cast<size_t>(col + row * _width)] != 0) return true;
  const int below = row + _down;
  return below < 0 || below >= _height || !Free(col, below);
}

// Moves into blocked cells or off the map are dropped here, so callers need not test where they
// lead.
void ClimbDistance::Link(int from, int col, int row, int climb) {
  if (!Free(col, row)) return;
  _predecessors[static_cast<size_t>(Node(col + row * _width, climb))].push_back(from);
}

// Breadth first; targets outside the map are skipped, and with none left every node stays kFar.
std::vector<int> ClimbDistance::Field(const std::vector<Cell>& targets) const {
  std::vector<int> distance(_predecessors.size(), kFar);
  std::deque<int> queue;
  for (const Cell t : targets) {
    if (t.col < 0 || t.col >= _width || t.row < 0 || t.row >= _height) continue;
    for (int climb = 0; climb <= _climbCells; ++climb) {
      const int node = Node(t.col + t.row * _width, climb);
      distance[static_cast<size_t>(node)] = 0;
      queue.push_back(node);
    }
  }
  // Target cells need not be free (ring halves, the closed exit): reach them from their
  // free neighbours too.
  for (const Cell t : targets) {
    for (const Cell n : {Cell{t.col - 1, t.row}, Cell{t.col + 1, t.row}, Cell{t.col, t.row - 1},
                         Cell{t.col, t.row + 1}}) {
      if (!Free(n.col, n.row)) continue;
      for (int climb = 0; climb <= _climbCells; ++climb) {
        const int node = Node(n.col + n.row * _width, climb);
        // Leaves targets at 0. The nodes at 1 are queued after all those at 0, which keeps the
        // queue in order of distance, so the first value a node gets is its shortest.
        if (distance[static_cast<size_t>(node)] <= 1) continue;
        distance[static_cast<size_t>(node)] = 1;
        queue.push_back(node);
      }
    }
  }
  while (!queue.empty()) {
    const int node = queue.front();
    queue.pop_front();
    const int next = distance[static_cast<size_t>(node)] + 1;
    for (const int before : _predecessors[static_cast<size_t>(node)]) {
      if (distance[static_cast<size_t>(before)] <= next) continue;
      distance[static_cast<size_t>(before)] = next;
      queue.push_back(before);
    }
  }
  return distance;
}

// For a supported cell both answers agree, since support restores the whole climb whatever was
// left. In open air, `rising` assumes the full climb.
int ClimbDistance::At(const std::vector<int>& field, Cell cell, bool rising) const {
  if (cell.col < 0 || cell.col >= _width || cell.row < 0 || cell.row >= _height) return kFar;
  const int index = cell.col + cell.row * _width;
  return field[static_cast<size_t>(Node(index, rising ? _climbCells : 0))];
}

}  // namespace kolo::level
