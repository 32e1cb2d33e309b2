#pragma once

#include <string>
#include <string_view>

#include "level/level_data.hpp"

namespace kolo {

/// Most entities with a view of their own (rings, revival points, life pickups, moving
/// spikes) a level the game plays may hold. The tile map costs only the cells in view, so
/// any size the format admits plays at full speed; each of these entities keeps a view
/// for the whole level, looked at every frame. At this many the game still draws a frame
/// in under 2 ms and keeps under 50 MB (bench/game_big_level_bench.cpp); our levels hold a
/// few dozen.
inline constexpr int kMaxLevelEntities = 8192;

/// Why the game does not play `level`, as one line "<name>: ...", or empty when it does.
/// Counts from the map and the spike records, building nothing; linear in the cells. The
/// game asks before it shows a level from any source (its assets, a record, a designer's
/// file); kolo-sim, without views, plays every level.
std::string RefuseUnplayableLevel(const LevelData& level, std::string_view name);

}  // namespace kolo
