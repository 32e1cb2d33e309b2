#pragma once

#include <string>

#include "level/level_data.hpp"

namespace kolo::level {

/// `level` as the shipped level files are laid out, so that a level file reads like its
/// drawing: {"value": { with one header field a line, then "tileMap" with one map row a
/// line (each code right-aligned in two characters, ", " between codes), then
/// "MoveSpikes" with one spike a line ({"id": 1, "mMOTopLeftX": 21, ...}) or `[]`, and a
/// closing }} and newline. Fields in record order; spike ids as they stand. The reader
/// (ParseLevelDataConfig) reads back the same record. Expects a tile array of exactly
/// width x height codes, width at least 1.
std::string FormatLevelFileByRows(const LevelData& level);

}  // namespace kolo::level
