#include "level/level_data.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kolo {

int16_t LevelData::GetTile(int i, int j) const {
  // Worked out in 64 bits so that no pair of ints can overflow into a valid index.
  const int64_t index = static_cast<int64_t>(i) + static_cast<int64_t>(j) * mTileMapWidth;
  if (index < 0 || index >= static_cast<int64_t>(tileMap.size())) {
    throw std::out_of_range("LevelData::GetTile: index " + std::to_string(index) +
                            " outside the tile map of " + std::to_string(tileMap.size()) +
                            " codes");
  }
  return tileMap[static_cast<size_t>(index)];
}

}  // namespace kolo
