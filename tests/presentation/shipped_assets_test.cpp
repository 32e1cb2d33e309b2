// The shipped view templates, tile table, sprites and sounds, read as the game reads them:
// every template builds without a fault line and every image the map needs is there. Also
// a look at level 1 in the shipped art (KOLO_KEEP_FRAMES keeps the frames).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"
#include "level/level_file.hpp"
#include "presentation/draw_tile.hpp"
#include "presentation/view_template_reader.hpp"
#include "scene_harness.hpp"
#include "world/game_entity.hpp"

namespace kolo::test {
namespace {

// The folder comes from a macro, so this program compiles only when its build defines
// KOLO_ASSETS_DIR.
const std::filesystem::path kAssets = KOLO_ASSETS_DIR;

// A file that cannot be opened gives an empty string instead of an error, so a caller has to judge
// success by what it parses from the text.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ShippedAssets, EveryTemplateBuildsFromTheShippedArt) {
  SceneHarness harness(kAssets);
  ViewTemplateReader reader(harness.scene(), harness.engine().resources());
  // Capturing starts once the harness is up, so just the lines written while templates load count.
  // A template must pass twice: Load gives an object, and nothing was reported on the way.
  testing::internal::CaptureStderr();
  for (const char* name : {"Ball", "Rings/Ring_13", "Rings/Ring_17", "Rings/Ring_29",
                           "Rings/Ring_33", "RevivalPoint", "LifePickup", "ExitPoint", "MoveSpike"})
    EXPECT_NE(reader.Load(name), nullptr) << name;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ShippedAssets, TheTileTableIsCompleteAndTheTurnedImagesAreThere) {
  SceneHarness harness(kAssets);
  const auto& sprites = harness.canvas().tileSprites();
  ASSERT_EQ(sprites.size(), 67u);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    // A fatal check, because the next line reads the sprite through the optional.
    ASSERT_TRUE(sprites[i].has_value()) << "image " << i;
    EXPECT_EQ(sprites[i]->pivot, (engine::Vec2{0.0f, 1.0f}));
  }
  // One row of six cells, the wall and ceiling placements of gravity (48 to 50) and jump (52 to
  // 54). Their images are not among the 67 checked above.
  LevelData turned = MakeLevel({{48, 49, 50, 52, 53, 54}}, 0, 0, 0);
  harness.canvas().LoadMap(turned);
  for (auto* tile : harness.canvas().tiles())
    EXPECT_TRUE(tile->GetComponent<DrawTile>()->content()->sprite().has_value());
}

TEST(ShippedAssets, LevelOneOnScreen) {
  LevelParseResult parsed =
      ParseLevelDataConfig(ReadText(kAssets / "Level" / "level_1.json"), "level_1.json");
  ASSERT_TRUE(parsed.level.has_value()) << parsed.error;
  SceneHarness harness(kAssets);
  // Start takes the level by reference; parsed is declared before the harness and so outlives it.
  harness.Start(*parsed.level);
  harness.engine().RunFrames(1);
  auto start = harness.Capture("level-1-start");
  const int startX = harness.Ball().position()->x;
  const int startY = harness.Ball().position()->y;
  // The ball's middle is compared with the plain background colour alone, which shows that
  // something is drawn there without fixing the art's own colours.
  const Rgba sky{176, 224, 240, 255};
  EXPECT_NE(harness.AtLevel(*start, startX + 6, startY + 6), sky) << "the ball shows";
  harness.driver().holdRight = true;
  harness.engine().RunFrames(90);
  harness.Capture("level-1-rolling");
  EXPECT_GT(harness.Ball().position()->x, startX);
}

}  // namespace
}  // namespace kolo::test
