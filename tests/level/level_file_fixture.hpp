/*
 * Supplies the level tests with one valid document and short ways to alter and parse it.
 * ValidLevel returns a new document per call; the accessors return references into it, so
 * assignments change the document itself. Parse then dumps it to text, which takes the parser
 * through real JSON input.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/level_file.hpp"

namespace kolo::level_file_test {

using nlohmann::json;
constexpr int kWidth = 8;
constexpr int kHeight = 6;

/// A small playable level: ring at (2, 3) over its lower half, revival point (3, 3), life
/// pickup (4, 3), a spike patrolling (3, 1)-(5, 3), the exit in column 6, rows 1 and 2.
inline json ValidLevel() {
  // clang-format off
  const std::vector<int> map = {
      1, 1,  1,  1,  1, 1, 1, 1,
      1, 0,  0, 10, 10, 0, 9, 1,
      1, 0,  0, 10, 10, 0, 9, 1,
      1, 0, 13,  7, 29, 0, 0, 1,
      1, 0, 14,  0,  0, 0, 0, 1,
      1, 1,  1,  1,  1, 1, 1, 1};
  // clang-format on
  json spike = {
      {"id", 0},           {"mMOTopLeftX", 3},   {"mMOTopLeftY", 1},    {"mMOBotRightX", 5},
      {"mMOBotRightY", 3}, {"mMODirectionX", 2}, {"mMODirectionY", -1}, {"mMOOffsetX", 0},
      {"mMOOffsetY", 0}};
  return {{"value",
           {{"level", 1},
            {"mStartCol", 1},
            {"mStartRow", 4},
            {"mStartBallSize", 12},
            {"mExitPosX", 6},
            {"mExitPosY", 1},
            {"mTotalNumRings", 1},
            {"mTileMapWidth", kWidth},
            {"mTileMapHeight", kHeight},
            {"tileMap", map},
            {"MoveSpikes", json::array({spike})}}}};
}

inline json& V(json& doc) {
  return doc["value"];
}
// Row by row: (6, 2) is index 6 + 2 * 8 = 22. The stride stays 8 even after a test changes
// mTileMapWidth.
inline json& At(json& doc, int col, int row) {
  return V(doc)["tileMap"][col + row * kWidth];
}
inline json& Spike(json& doc, int k = 0) {
  return V(doc)["MoveSpikes"][k];
}

inline LevelParseResult Parse(const json& doc) {
  return ParseLevelDataConfig(doc.dump(), "test.json");
}

// The exit cell takes the smaller column and smaller row of the two: (5, 4) and (6, 3) give (5,
// 3).
inline void MoveExitTo(json& doc, int col, int row, int secondCol, int secondRow) {
  At(doc, 6, 1) = 0;
  At(doc, 6, 2) = 0;
  At(doc, col, row) = 9;
  At(doc, secondCol, secondRow) = 9;
}

}  // namespace kolo::level_file_test
