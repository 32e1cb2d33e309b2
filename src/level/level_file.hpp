#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "level/level_data.hpp"

namespace kolo {

/// Outcome of reading a level file: the record, or no record and one error line.
struct LevelParseResult {
  std::optional<LevelData> level;  ///< present exactly when `error` is empty
  std::string error;               ///< "<fileName>: <fault>", one printable ASCII line
};

/// Reads the JSON form of a `LevelDataConfig`, {"value": {<LevelData fields by name>}}, and
/// refuses a level the game cannot play. Every field of the record is required with its
/// JSON type (integers, no fractions or booleans; ints in 32 bits, tile codes and spike
/// fields in 16 bits); `MoveSpikes` may be absent, null or empty; unknown keys are ignored.
/// Refused: not JSON; a missing field or one of the wrong type or range; a width or height
/// below 1 or a map too large for 32-bit pixel arithmetic; a tile array whose length is not
/// width x height; a start cell outside the map; no exit cell (base code 9); an exit cell
/// (smallest column, smallest row of the code-9 cells) that is also the cell of a ring,
/// revival point or life pickup; a spike whose patrol rectangle is smaller than 2 x 2,
/// reaches outside the map, holds a cell not coded 10 (water and dirty flags allowed) or
/// shares a cell with an earlier spike, or whose offsets lie outside their span.
/// Accepted as the rules give them a meaning: unknown base codes, lone ring halves, a
/// ring total that does not match the map.
/// Never throws; runs in time and memory linear in the input.
/// @param fileName only used to name the file in the error line.
LevelParseResult ParseLevelDataConfig(std::string_view jsonText, std::string_view fileName);

/// Reads the same JSON form with the same field and type rules as ParseLevelDataConfig,
/// but none of its playability checks (map shape, start cell, exit, spikes): the record as
/// written, for a tool that reports every broken rule rather than the first. Never throws.
LevelParseResult ReadLevelDataConfig(std::string_view jsonText, std::string_view fileName);

/// Writes `level` in the form ParseLevelDataConfig reads, fields in record order, compact.
/// Spike ids are written as they stand.
std::string FormatLevelDataConfig(const LevelData& level);

}  // namespace kolo
