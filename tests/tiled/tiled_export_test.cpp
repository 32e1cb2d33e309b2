/*
 * Checks what the exporter refuses or changes when a level does not fit a Tiled map, and which
 * tile codes a tileset may hold. Most cases take the fixture level with every tile code, alter one
 * cell or field, pass it to Export and compare the messages. A warning still yields a map, which
 * can be imported again to see what survived. A tile code is a base code 0 to 54, with 64 added
 * for a tile under water. The last tests hold the tileset reader and the shipped tileset to the
 * same range.
 */
#include <gtest/gtest.h>

#include "tiled_fixture.hpp"

// What export does with what a map cannot hold: the drawing flag is dropped with a
// warning, a code without a tile and a rectangle without a cell are refused by name.

namespace kolo::test {
namespace {

// The level name passed here is only a label for the messages, which is why the expected texts
// begin with "level_7.json" although the data comes from the fixture.
level::TiledExport Export(const LevelData& level) {
  return level::ExportTiledMap(level, "level_7.json", ShippedTileset(), "kolo_tiles.tsj");
}

TEST(TiledExport, DrawingFlagIsDroppedWithAWarningAndTheCellKeepsItsCode) {
  LevelData level = ReadLevel(EveryCodeLevel());
  // The map is 24 columns wide and stored by rows, so cell (column, row) sits at column + row *
  // 24; (1, 7) is index 169.
  level.tileMap[1 + 7 * 24] = 128 + 1;       // dirty red brick at (1, 7)
  level.tileMap[5 + 9 * 24] = 128 + 64 + 3;  // dirty wet floor spike at (5, 9)
  const level::TiledExport exported = Export(level);
  ASSERT_TRUE(exported.errors.empty());
  ASSERT_EQ(exported.warnings.size(), 2u);
  EXPECT_EQ(exported.warnings[0],
            "warning: level_7.json: cell (1, 7): code 129 carries the drawing flag 128, which no "
            "rule reads; the map holds 1 there");
  EXPECT_NE(exported.warnings[1].find("cell (5, 9): code 195"), std::string::npos);
  const level::TiledImport imported = ImportText(exported.mapText);
  ASSERT_TRUE(imported.level);
  EXPECT_EQ(imported.level->tileMap[1 + 7 * 24], 1);
  // Only 128 is taken off: 195 - 128 = 67, which is 64 + 3, so the spike is still under water.
  EXPECT_EQ(imported.level->tileMap[5 + 9 * 24], 67);
}

struct NoTile {
  int code;
  const char* why;
};

TEST(TiledExport, CodeWithoutATileIsRefusedNamingItsCell) {
  // clang-format off
  const NoTile cases[] = {
      {55, "is no tile code (base codes 0..54, plus 64 under water)"},   // past the last base
      {63 + 64, "is no tile code (base codes 0..54, plus 64 under water)"},
      {256 + 1, "is no tile code (base codes 0..54, plus 64 under water)"},  // high bits
      {-32768, "is no tile code (base codes 0..54, plus 64 under water)"},
  };
  // clang-format on
  for (const NoTile& c : cases) {
    SCOPED_TRACE(c.code);
    LevelData level = ReadLevel(EveryCodeLevel());
    // The cases all fit in 16 bits, so the cast keeps their values. The error must show the full
    // number: 257 may not be cut down to its low byte, which would be the valid code 1.
    level.tileMap[2 + 10 * 24] = static_cast<int16_t>(c.code);
    const level::TiledExport exported = Export(level);
    EXPECT_TRUE(exported.mapText.empty());
    ASSERT_EQ(exported.errors.size(), 1u);
    EXPECT_EQ(exported.errors[0],
              "level_7.json: cell (2, 10): code " + std::to_string(c.code) + " " + c.why);
  }
}

TEST(TiledExport, CodeMissingFromTheTilesetIsRefused) {
  std::string error;
  // This tileset has a single tile, for code 1. Code 2 is valid in itself but has no tile here,
  // which gives a different message from a code outside the range.
  const std::optional<level::TiledTileset> bricksOnly = level::TiledTileset::FromJson(
      nlohmann::json::parse(R"({"tilecount": 1, "tiles": [{"id": 0, "properties":
        [{"name": "code", "type": "int", "value": 1}]}]})"),
      error);
  ASSERT_TRUE(bricksOnly) << error;
  LevelData level = ReadLevel(EveryCodeLevel());
  const level::TiledExport exported = level::ExportTiledMap(level, "l.json", *bricksOnly, "b.tsj");
  ASSERT_FALSE(exported.errors.empty());
  EXPECT_EQ(exported.errors[0], "l.json: cell (3, 1): code 2 has no tile in the tileset");
}

TEST(TiledExport, ShapeTheReaderRefusesAndEmptySpikeRectangleAreRefused) {
  LevelData shortMap = ReadLevel(EveryCodeLevel());
  // One code fewer than 24 * 12 = 288 leaves 287, and the level is refused for its shape.
  shortMap.tileMap.pop_back();
  EXPECT_EQ(Export(shortMap).errors,
            std::vector<std::string>{"level_7.json: tileMap holds 287 codes, not 24 x 12"});
  LevelData flat = ReadLevel(EveryCodeLevel());
  // The bottom right corner lies just outside the rectangle, so rows 7 to 9 cover two rows and
  // rows 7 to 7 cover none.
  flat.MoveSpikes[1].mMOBotRightY = flat.MoveSpikes[1].mMOTopLeftY;
  EXPECT_EQ(Export(flat).errors,
            std::vector<std::string>{
                "level_7.json: MoveSpikes[1]: the patrol rectangle (10, 7)-(14, 7) holds no cell"});
}

TEST(TiledTileset, CodesOutsideTheEditorsAreRefusedWhenRead) {
  // Each text is pasted into the JSON as it stands, so "\"1\"" arrives as a string and 1.5 as a
  // fraction. Both are refused although 1 is a valid code, and 128 is refused because the drawing
  // flag belongs to no tile.
  for (const char* code : {"128", "129", "55", "-1", "\"1\"", "1.5"}) {
    SCOPED_TRACE(code);
    std::string error;
    const auto set = level::TiledTileset::FromJson(
        nlohmann::json::parse(std::string(R"({"tilecount": 2, "tiles": [{"id": 1, "properties":
          [{"name": "code", "type": "int", "value": )") +
                              code + "}]}]}"),
        error);
    EXPECT_FALSE(set);
    EXPECT_EQ(error, std::string("tile 1: code ") + code +
                         " is not a tile code (0..54, plus 64 under water)");
  }
}

TEST(TiledTileset, ShippedTilesetHoldsEveryCodeOnce) {
  const level::TiledTileset& set = ShippedTileset();
  int codes = 0;
  // The loop starts below the valid range and ends well above it, so codes that must have no tile
  // are tried as well.
  for (int code = -1; code <= 300; ++code) {
    if (!level::TiledTileset::IsTileCode(code)) {
      EXPECT_FALSE(set.LocalIdOf(code)) << code;
      continue;
    }
    ++codes;
    const std::optional<int> id = set.LocalIdOf(code);
    ASSERT_TRUE(id) << code;
    EXPECT_EQ(set.CodeOf(*id), code);
  }
  // 55 base codes, dry and wet, make 110. Each code's tile leads back to that code, so no two
  // codes share a tile, and an equal tile count leaves no tile over.
  EXPECT_EQ(codes, 110);
  EXPECT_EQ(set.tileCount(), 110);
}

}  // namespace
}  // namespace kolo::test
