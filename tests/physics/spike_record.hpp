#pragma once

#include <cstdint>

#include "level/level_data.hpp"

namespace kolo::test {

/// A moving-spike record over columns [left, right) and rows [top, bottom), moving by
/// (dirX, dirY) pixels a step, its square at (offX, offY) from the rectangle's top-left.
inline MoveSpikeData SpikeRecord(int id, int left, int top, int right, int bottom, int dirX,
                                 int dirY, int offX, int offY) {
  MoveSpikeData data;
  data.id = id;
  data.mMOTopLeftX = static_cast<int16_t>(left);
  data.mMOTopLeftY = static_cast<int16_t>(top);
  data.mMOBotRightX = static_cast<int16_t>(right);
  data.mMOBotRightY = static_cast<int16_t>(bottom);
  data.mMODirectionX = static_cast<int16_t>(dirX);
  data.mMODirectionY = static_cast<int16_t>(dirY);
  data.mMOOffsetX = static_cast<int16_t>(offX);
  data.mMOOffsetY = static_cast<int16_t>(offY);
  return data;
}

}  // namespace kolo::test
