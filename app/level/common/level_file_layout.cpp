/*
 * Writes a level record as JSON text by appending to one string that the helpers share.
 * FormatLevelFileByRows fixes the order: header numbers, tile rows, then spikes. The helpers bring
 * their own commas and indentation, so that order matters: header fields and the tile map end with
 * a comma because another key follows, and the spike list, coming last, ends without one.
 */
#include "common/level_file_layout.hpp"

#include <cstdio>

namespace kolo::level {
namespace {

void Field(std::string& out, const char* key, int value) {
  out += "  \"";
  out += key;
  out += "\": ";
  out += std::to_string(value);
  out += ",\n";
}

// Pads to two characters, so 7 becomes " 7" and 12 stays as it is; a longer number is written
// whole.
void Code(std::string& out, int code) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d", code);
  out += text;
}

void TileRows(std::string& out, const LevelData& level) {
  out += "  \"tileMap\": [\n";
  const size_t width = static_cast<size_t>(level.mTileMapWidth);
  for (size_t k = 0; k < level.tileMap.size(); ++k) {
    // A multiple of the width starts a new row: at width 3, codes 0 and 3 open lines. Each
    // separator goes in front of a code, so none trails the last.
    if (k % width == 0) {
      out += k == 0 ? "    " : ",\n    ";
    } else {
      out += ", ";
    }
    Code(out, level.tileMap[k]);
  }
  out += "\n  ],\n";
}

void Spike(std::string& out, const MoveSpikeData& d) {
  const std::pair<const char*, int> fields[] = {
      {"id", d.id},
      {"mMOTopLeftX", d.mMOTopLeftX},
      {"mMOTopLeftY", d.mMOTopLeftY},
      {"mMOBotRightX", d.mMOBotRightX},
      {"mMOBotRightY", d.mMOBotRightY},
      {"mMODirectionX", d.mMODirectionX},
      {"mMODirectionY", d.mMODirectionY},
      {"mMOOffsetX", d.mMOOffsetX},
      {"mMOOffsetY", d.mMOOffsetY},
  };
  out += "    {";
  for (size_t k = 0; k < std::size(fields); ++k) {
    if (k > 0) out += ", ";
    out += '"';
    out += fields[k].first;
    out += "\": ";
    out += std::to_string(fields[k].second);
  }
  out += '}';
}

}  // namespace

std::string FormatLevelFileByRows(const LevelData& level) {
  std::string out = "{\"value\": {\n";
  Field(out, "level", level.level);
  Field(out, "mStartCol", level.mStartCol);
  Field(out, "mStartRow", level.mStartRow);
  Field(out, "mStartBallSize", level.mStartBallSize);
  Field(out, "mExitPosX", level.mExitPosX);
  Field(out, "mExitPosY", level.mExitPosY);
  Field(out, "mTotalNumRings", level.mTotalNumRings);
  Field(out, "mTileMapWidth", level.mTileMapWidth);
  Field(out, "mTileMapHeight", level.mTileMapHeight);
  TileRows(out, level);
  if (level.MoveSpikes.empty()) {
    out += "  \"MoveSpikes\": []\n";
  } else {
    out += "  \"MoveSpikes\": [\n";
    for (size_t k = 0; k < level.MoveSpikes.size(); ++k) {
      if (k > 0) out += ",\n";
      Spike(out, level.MoveSpikes[k]);
    }
    out += "\n  ]\n";
  }
  out += "}}\n";
  return out;
}

}  // namespace kolo::level
