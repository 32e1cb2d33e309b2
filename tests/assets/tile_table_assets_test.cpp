/*
 * Loads the shipped TileDataConfig.json through the game's own parser and checks that its entries
 * lead to PNG files of the right size and format. ShippedTable supplies the parsed table,
 * ExpectedSize gives the side length for an image number, and ExpectSprite compares that with the
 * PNG header. A second test pins chosen image numbers to file names, which the size check alone
 * could not tell apart. The last one covers turned images by building their names directly,
 * without the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "asset_files.hpp"
#include "level/kolo_const.hpp"
#include "level/tile_data_config.hpp"

namespace kolo {
namespace {

using test::AssetsDir;
using test::ReadPngHeader;

// On a read or parse error this records a failure and returns a table with no tiles, so callers
// must assert the tile count before indexing.
TileDataConfig ShippedTable() {
  std::optional<std::string> text = test::ReadAll(AssetsDir() / "Config/TileDataConfig.json");
  if (!text) ADD_FAILURE() << "no assets/Config/TileDataConfig.json";
  TileDataParseResult result = ParseTileDataConfig(text.value_or(""), "TileDataConfig.json");
  if (!result.config) {
    ADD_FAILURE() << result.error;
    return TileDataConfig(SpriteRef{}, {});
  }
  return *result.config;
}

/// The size a sprite of the table must have: a cell, except the two images that are
/// drawn at the size of what they show.
int ExpectedSize(int imageNumber) {
  if (imageNumber == KoloConst::IMG_MOVING_SPIKE) return KoloConst::SPIKE_SIZE;
  if (imageNumber == KoloConst::IMG_LARGE_BALL) return KoloConst::ENLARGED_SIZE;
  return KoloConst::TILE_SIZE;
}

// Takes the path as the table stores it, relative to the assets folder and without extension. The
// ASSERT leaves only this helper, so a caller's loop goes on to the next sprite after a missing
// file.
void ExpectSprite(const std::string& resourcePath, int size) {
  std::optional<test::PngHeader> png = ReadPngHeader(AssetsDir() / (resourcePath + ".png"));
  ASSERT_TRUE(png) << resourcePath << ".png is missing or not a PNG";
  EXPECT_EQ(png->width, uint32_t(size)) << resourcePath;
  EXPECT_EQ(png->height, uint32_t(size)) << resourcePath;
  EXPECT_EQ(png->colourType, 6) << resourcePath << " is not RGBA";
  EXPECT_EQ(png->bitDepth, 8) << resourcePath;
}

TEST(ShippedTileTable, EveryImageNumberNamesAnRgbaPngOfItsSize) {
  TileDataConfig table = ShippedTable();
  // The loop indexes up to MAX_TILE_IMAGES, so a shorter table must end the test here.
  ASSERT_EQ(table.Tiles().size(), size_t(KoloConst::MAX_TILE_IMAGES));
  for (int i = 0; i < KoloConst::MAX_TILE_IMAGES; ++i) {
    const SpriteRef& ref = table.Tiles()[i];
    // ExpectSprite knows just the path; the trace adds the image number to its failure messages.
    SCOPED_TRACE("image " + std::to_string(i));
    EXPECT_FALSE(ref.rect) << "tiles are whole files, not sheet rectangles";
    ExpectSprite(ref.path, ExpectedSize(i));
  }
  // The spike image is stored beside the tile list rather than in it, so the loop does not reach
  // it.
  ExpectSprite(table.SpikeImage().path, KoloConst::SPIKE_SIZE);
}

TEST(ShippedTileTable, ImageNumbersFollowTheConstantsNames) {
  // A shifted or swapped entry would still parse and load; the names catch it.
  struct Entry {
    int number;
    const char* path;
  };
  // A sample spread over the image kinds, not the whole table. The numbers come from the
  // constants, so renumbering a constant without moving its table entry fails here.
  const Entry entries[] = {
      {KoloConst::IMG_BRICKS_RED_NORMAL, "Sprites/Tiles/bricks_red_normal"},
      {KoloConst::IMG_BRICKS_BLUE_RUBBER, "Sprites/Tiles/bricks_blue_rubber"},
      {KoloConst::IMG_SPIKES_LEFT, "Sprites/Tiles/spikes_left"},
      {KoloConst::IMG_SPIKES_WET_UPWARD, "Sprites/Tiles/spikes_wet_upward"},
      {KoloConst::IMG_RESPAWN_INDICATOR, "Sprites/Tiles/respawn_indicator"},
      {KoloConst::IMG_HOOP_ACTIVE_HORIZ_TOP_LEFT_LARGE,
       "Sprites/Tiles/hoop_active_horiz_top_left_large"},
      {KoloConst::IMG_HOOP_INACTIVE_HORIZ_BOT_RIGHT_SMALL,
       "Sprites/Tiles/hoop_inactive_horiz_bot_right_small"},
      {KoloConst::IMG_HOOP_ACTIVE_VERT_TOP_LEFT_LARGE,
       "Sprites/Tiles/hoop_active_vert_top_left_large"},
      {KoloConst::IMG_HOOP_INACTIVE_VERT_BOT_RIGHT_SMALL,
       "Sprites/Tiles/hoop_inactive_vert_bot_right_small"},
      {KoloConst::IMG_MOVING_SPIKE, "Sprites/Tiles/moving_spike"},
      {KoloConst::IMG_LARGE_BALL, "Sprites/Tiles/large_ball"},
      {KoloConst::IMG_GRAVITY, "Sprites/Tiles/gravity"},
      {KoloConst::IMG_JUMP, "Sprites/Tiles/jump"},
      {KoloConst::IMG_TRI_BOT_RIGHT, "Sprites/Tiles/tri_bot_right"},
      {KoloConst::IMG_TRI_WET_TOP_LEFT, "Sprites/Tiles/tri_wet_top_left"},
      {KoloConst::IMG_TRI_RUBBER_BOT_LEFT, "Sprites/Tiles/tri_rubber_bot_left"},
  };
  TileDataConfig table = ShippedTable();
  ASSERT_EQ(table.Tiles().size(), size_t(KoloConst::MAX_TILE_IMAGES));
  for (const Entry& e : entries)
    EXPECT_EQ(table.Tiles()[e.number].path, e.path) << e.number;
  EXPECT_EQ(table.SpikeImage().path, "Sprites/Views/move_spike");
}

// Two kinds times three walls gives six files, for example gravity_ceiling.png.
TEST(ShippedTileTable, TurnedGravityAndJumpImagesAreCells) {
  for (const char* kind : {"gravity", "jump"}) {
    for (const char* wall : {"right_wall", "ceiling", "left_wall"})
      ExpectSprite(std::string("Sprites/Tiles/") + kind + "_" + wall, KoloConst::TILE_SIZE);
  }
}

}  // namespace
}  // namespace kolo
