// How large a level the game plays: every size the format admits, and as many entities as
// it can keep views of at full speed; one more is refused with one line before anything
// is built.

#include <gtest/gtest.h>

#include <string>

#include "level/kolo_const.hpp"
#include "level/playable_level.hpp"

namespace kolo {
namespace {

/// A map of `width` x `height` empty cells with `count` cells of `code` from its start.
LevelData LevelWith(int width, int height, int code, int count) {
  LevelData level;
  level.mTileMapWidth = width;
  level.mTileMapHeight = height;
  level.tileMap.assign(static_cast<std::size_t>(width) * height, 0);
  for (int k = 0; k < count; ++k)
    level.tileMap[static_cast<std::size_t>(k) * 2] = static_cast<std::int16_t>(code);
  return level;
}

struct Entities {
  const char* what;
  int code;  // the cell code that makes one entity
};

TEST(PlayableLevel, HoldsAsManyEntitiesAsTheGamePlaysAndNotOneMore) {
  constexpr int kWater = KoloConst::ID_WATER_FLAG;
  const Entities kinds[] = {
      {"small upright rings", KoloConst::ID_HOOP_ACTIVE_VERT_TOP},
      {"small flat rings", KoloConst::ID_HOOP_ACTIVE_HORIZ_LEFT},
      {"large rings under water", KoloConst::ID_LARGE_HOOP_ACTIVE_VERT_TOP | kWater},
      {"large flat rings", KoloConst::ID_LARGE_HOOP_ACTIVE_HORIZ_LEFT},
      {"revival points", KoloConst::ID_RESPAWN_GEM},
      {"life pickups", KoloConst::ID_EXTRA_LIFE},
  };
  for (const Entities& kind : kinds) {
    SCOPED_TRACE(kind.what);
    EXPECT_EQ(RefuseUnplayableLevel(LevelWith(256, 256, kind.code, kMaxLevelEntities), "l.json"),
              "");
    EXPECT_EQ(
        RefuseUnplayableLevel(LevelWith(256, 256, kind.code, kMaxLevelEntities + 1), "l.json"),
        "l.json: 8193 rings, revival points, life pickups and moving spikes, more than the 8192 "
        "a level the game plays may hold");
  }
  // Moving spikes count with the cells' entities; a ring's lower half and the exit do not.
  LevelData mixed = LevelWith(256, 256, KoloConst::ID_EXTRA_LIFE, kMaxLevelEntities);
  mixed.tileMap[1] = KoloConst::ID_HOOP_ACTIVE_VERT_BOTTOM;
  mixed.tileMap[3] = KoloConst::ID_EXIT_TILE;
  EXPECT_EQ(RefuseUnplayableLevel(mixed, "l.json"), "");
  mixed.MoveSpikes.resize(1);
  EXPECT_NE(RefuseUnplayableLevel(mixed, "l.json"), "");
}

TEST(PlayableLevel, EverySizeTheFormatAdmitsIsPlayed) {
  // 2^24 cells, one row high and as wide as the format allows, and square.
  EXPECT_EQ(RefuseUnplayableLevel(LevelWith(1 << 20, 16, 0, 0), "wide.json"), "");
  EXPECT_EQ(RefuseUnplayableLevel(LevelWith(4096, 4096, 0, 0), "square.json"), "");
}

}  // namespace
}  // namespace kolo
