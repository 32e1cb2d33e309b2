#pragma once

// The level record types are defined by the level layer; the world only holds them by
// pointer (a level's records belong to the loaded level, a restored spike's record to the
// saved game), so forward declarations are all it needs.
namespace kolo {
struct LevelData;
struct MoveSpikeData;
struct KoloSaveData;
}  // namespace kolo
