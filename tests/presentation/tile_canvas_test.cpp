/*
 * Checks how a map of cell codes becomes tile views. LookOf turns a code into a look, and LoadMap
 * uses the tile table to give each cell with a view a background colour and perhaps an image. The
 * table has to be set before a map is loaded, which the fixture does. Views are pooled under one
 * container: loading again or clearing hides and reuses them, so the later tests look for
 * leftovers of the earlier map and for a container that has gone.
 */
#include <gtest/gtest.h>

#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"
#include "level/kolo_const.hpp"
#include "presentation/draw_tile.hpp"
#include "presentation/tile_canvas.hpp"
#include "presentation_fixture.hpp"

namespace kolo::test {
namespace {

using Look = TileCanvas::CellLook;

// One code and the look expected for it. In image and turned, -1 means none, and no row sets both:
// an image comes either from the tile table or from the turned ones. A code is a tile number plus
// 64 for water and 128 for dirty, so 5 + 128 + 64 = 197 is still tile 5, drawn with its wet image.
// The text in why is printed when a check fails.
struct LookCase {
  int code;
  bool hasView;
  bool wet;
  int image;
  int turned;
  int kind;
  const char* why;
};

// clang-format off
const LookCase kLooks[] = {
    {0, true, false, -1, -1, 0, "empty: background only"},
    {64, true, true, -1, -1, 0, "water: water-blue background only"},
    {10, true, false, -1, -1, 0, "moving-spike cell: background only"},
    {13, true, false, -1, -1, 0, "ring half: background only, the ring is a view"},
    {29, true, false, -1, -1, 0, "extra life: background only"},
    {1, true, false, KoloConst::IMG_BRICKS_RED_NORMAL, -1, 0, "brick"},
    {2 + 64, true, true, KoloConst::IMG_BRICKS_BLUE_RUBBER, -1, 0, "wet rubber keeps its image"},
    {3, true, false, KoloConst::IMG_SPIKES_UPWARD, -1, 0, "floor spike"},
    {3 + 64, true, true, KoloConst::IMG_SPIKES_WET_UPWARD, -1, 0, "wet floor spike"},
    {4, true, false, KoloConst::IMG_SPIKES_RIGHT, -1, 0, "left-wall spike points right"},
    {6 + 64, true, true, KoloConst::IMG_SPIKES_WET_LEFT, -1, 0, "wet right-wall spike points left"},
    {5 + 128, true, false, KoloConst::IMG_SPIKES_DOWNWARD, -1, 0, "dirty bit ignored"},
    {5 + 128 + 64, true, true, KoloConst::IMG_SPIKES_WET_DOWNWARD, -1, 0, "dirty and wet"},
    {8, true, false, KoloConst::IMG_RESPAWN_INDICATOR, -1, 0, "respawn indicator"},
    {30 + 64, true, true, KoloConst::IMG_TRI_WET_TOP_LEFT, -1, 0, "wet slope"},
    {33, true, false, KoloConst::IMG_TRI_BOT_LEFT, -1, 0, "slope"},
    {36 + 64, true, true, KoloConst::IMG_TRI_RUBBER_BOT_RIGHT, -1, 0, "wet rubber slope: dry image"},
    {38, true, false, KoloConst::IMG_SPEED, -1, 0, "speed"},
    {41, true, false, KoloConst::IMG_DEFLATOR, -1, 0, "deflator, any placement"},
    {46, true, false, KoloConst::IMG_INFLATOR, -1, 0, "inflator, any placement"},
    {47, true, false, KoloConst::IMG_GRAVITY, -1, 0, "gravity on the floor"},
    {48, true, false, -1, 2, 52, "gravity on the left wall: turned image 2"},
    {49, true, false, -1, 1, 52, "gravity on the ceiling: turned image 1"},
    {50, true, false, -1, 0, 52, "gravity on the right wall: turned image 0"},
    {51, true, false, KoloConst::IMG_JUMP, -1, 0, "jump on the floor"},
    {52, true, false, -1, 2, 54, "jump on the left wall"},
    {54 + 64, true, true, -1, 0, 54, "wet jump on the right wall"},
    {7, false, false, -1, -1, 0, "revival point: no tile view"},
    {9, false, false, -1, -1, 0, "exit: no tile view"},
    {9 + 128, false, false, -1, -1, 0, "dirty exit: no tile view"},
    {11, false, false, -1, -1, 0, "unnamed code"},
    {12 + 64, false, true, -1, -1, 0, "unnamed wet code"},
    {55, false, false, -1, -1, 0, "above 54"},
    {63, false, false, -1, -1, 0, "above 54, below the water bit"},
    {0xFFFF, false, true, -1, -1, 0, "every bit set"},
};
// clang-format on

TEST(TileCanvasLook, EachCodeGetsItsImage) {
  for (const LookCase& c : kLooks) {
    const Look look = TileCanvas::LookOf(c.code);
    EXPECT_EQ(look.hasView, c.hasView) << c.why;
    // Without a view nothing else in the look is compared, so the remaining columns of such a row,
    // wet included, promise nothing about LookOf.
    if (!c.hasView) continue;
    EXPECT_EQ(look.wet, c.wet) << c.why;
    EXPECT_EQ(look.image, c.image) << c.why;
    EXPECT_EQ(look.turned, c.turned) << c.why;
    // The kind tells which family a turned image belongs to, 52 for gravity and 54 for jump. Rows
    // without a turned image hold 0 there as a filler that is not checked.
    if (c.turned >= 0) {
      EXPECT_EQ(look.gravityOrJump, c.kind) << c.why;
    }
  }
}

class TileCanvasTest : public ::testing::Test {
 protected:
  TileCanvasTest() : engine_(MakeEngine()) {
    canvas_ = &engine_->scene().CreateObject("Canvas").AddComponent<TileCanvas>();
    canvas_->SetTileDataConfig(FixtureTileTable());
  }
  // Finds the view by its place in the scene, where a cell is one unit wide and rows go down as y
  // falls: column 3 of row 1 is at (3, -1). A missing view throws, so the test ends there instead
  // of going on with a bad reference.
  DrawTile& TileAt(int x, int y) {
    for (auto* tile : canvas_->tiles()) {
      // Exact comparison of floats works here because tiles sit at whole numbers.
      if (tile->position() == engine::Vec2{static_cast<float>(x), static_cast<float>(y)})
        return *tile->GetComponent<DrawTile>();
    }
    throw std::logic_error("no tile there");
  }
  bool HasTileAt(int x, int y) {
    for (auto* tile : canvas_->tiles()) {
      if (tile->position() == engine::Vec2{static_cast<float>(x), static_cast<float>(y)})
        return true;
    }
    return false;
  }

  std::unique_ptr<engine::Engine> engine_;
  TileCanvas* canvas_ = nullptr;
};

TEST_F(TileCanvasTest, LoadMapSpawnsOneViewPerCellExceptTheCodesWithoutOne) {
  // 4 x 3, column by column: a wet floor spike, an exit, a revival point, a wet rubber
  // slope, an unnamed code, a dirty brick and plain cells.
  LevelData level =
      MakeLevel({{3 + 64, 9, 0, 36 + 64}, {7, 0, 11, 1 + 128}, {0, 0, 0, 0}}, 0, 0, 0);
  canvas_->LoadMap(level);
  // The three cells without a view hold 9, 7 and 11; the empty cells count, since they still show
  // a background.
  EXPECT_EQ(canvas_->tiles().size(), 12u - 3u);
  ASSERT_NE(canvas_->tileContainer(), nullptr);
  EXPECT_EQ(canvas_->tileContainer()->name(), "Tile Container");
  EXPECT_FALSE(HasTileAt(1, 0));   // exit
  EXPECT_FALSE(HasTileAt(0, -1));  // revival point
  EXPECT_FALSE(HasTileAt(2, -1));  // code 11

  const engine::Color water = engine::Color::FromBytes(16, 96, 176);
  const engine::Color sky = engine::Color::FromBytes(176, 224, 240);
  DrawTile& spike = TileAt(0, 0);
  EXPECT_EQ(spike.background()->color(), water);
  // Code 67 is tile 3 in water, and a spike has an image of its own for that. The slope below, 36
  // + 64, gets the water background as well but keeps its dry image.
  EXPECT_EQ(spike.content()->sprite(), canvas_->tileSprites()[KoloConst::IMG_SPIKES_WET_UPWARD]);
  DrawTile& slope = TileAt(3, 0);
  EXPECT_EQ(slope.background()->color(), water);
  EXPECT_EQ(slope.content()->sprite(), canvas_->tileSprites()[KoloConst::IMG_TRI_RUBBER_BOT_RIGHT]);
  DrawTile& brick = TileAt(3, -1);
  EXPECT_EQ(brick.background()->color(), sky);
  EXPECT_EQ(brick.content()->sprite(), canvas_->tileSprites()[KoloConst::IMG_BRICKS_RED_NORMAL]);
  DrawTile& plain = TileAt(1, -2);
  EXPECT_EQ(plain.background()->color(), sky);
  // An empty cell has a view with a background colour and no image.
  EXPECT_FALSE(plain.content()->sprite().has_value());
  for (auto* tile : canvas_->tiles())
    EXPECT_EQ(tile->parent(), canvas_->tileContainer());
}

// Six views shrink to four, so two must be left over. The first map has an image in each cell and
// the second has none, which makes an image that was not reset show up.
TEST_F(TileCanvasTest, ReloadingReusesTheViewsAndResetsThem) {
  LevelData bricks = MakeLevel({{1, 1, 1}, {1, 1, 1}}, 0, 0, 0);
  LevelData plain = MakeLevel({{0, 0}, {0, 64}}, 0, 0, 0);
  canvas_->LoadMap(bricks);
  // LoadMap refills the list of tiles, so the ids are noted now to recognise the same objects
  // afterwards.
  std::vector<std::uint64_t> first;
  for (auto* tile : canvas_->tiles())
    first.push_back(tile->id());
  const std::size_t objects = engine_->scene().objectCount();
  canvas_->LoadMap(plain);
  EXPECT_EQ(canvas_->tiles().size(), 4u);
  // The count covers hidden objects too: the first load left six views, and the second neither
  // adds nor destroys any.
  EXPECT_EQ(engine_->scene().objectCount(), objects) << "no view made while the pool had some";
  for (auto* tile : canvas_->tiles()) {
    EXPECT_NE(std::find(first.begin(), first.end(), tile->id()), first.end());
    EXPECT_FALSE(tile->GetComponent<DrawTile>()->content()->sprite().has_value())
        << "a reused view forgets its old image";
  }
  // The two views left over are back in the pool, hidden.
  int hidden = 0;
  for (auto* child : canvas_->tileContainer()->children())
    hidden += !child->activeSelf();
  EXPECT_EQ(hidden, 2);
}

TEST_F(TileCanvasTest, ClearReturnsEveryViewAtOnce) {
  LevelData level = MakeLevel({{1, 2}, {3, 4}}, 0, 0, 0);
  canvas_->LoadMap(level);
  canvas_->Clear();
  EXPECT_TRUE(canvas_->tiles().empty());
  // No frame has run since Clear, so the views must be hidden within the call itself. They stay
  // children of the container, ready for the next map.
  for (auto* child : canvas_->tileContainer()->children())
    EXPECT_FALSE(child->activeSelf());
}

TEST_F(TileCanvasTest, DrawsTurnedGravityAndJumpImages) {
  // The floor codes 47 and 51 are left out because their images come from the tile table. The
  // names below follow the order of the codes, so cell i of the single row is compared with name
  // i.
  LevelData level = MakeLevel({{48, 49, 50, 52, 53, 54}}, 0, 0, 0);
  canvas_->LoadMap(level);
  const char* expected[] = {"gravity_left_wall", "gravity_ceiling", "gravity_right_wall",
                            "jump_left_wall",    "jump_ceiling",    "jump_right_wall"};
  for (int i = 0; i < 6; ++i) {
    const auto& sprite = TileAt(i, 0).content()->sprite();
    ASSERT_TRUE(sprite.has_value());
    const auto reference =
        engine_->resources().LoadSprite(std::string("Sprites/Tiles/") + expected[i]);
    EXPECT_EQ(sprite->texture, reference->texture) << expected[i];
    // With the pivot at the top-left corner the image hangs right and down from the tile's
    // position.
    EXPECT_EQ(sprite->pivot, (engine::Vec2{0.0f, 1.0f})) << "anchored at the top-left corner";
  }
}

TEST_F(TileCanvasTest, AContainerDestroyedMeanwhileIsMadeAgain) {
  LevelData level = MakeLevel({{1, 2}, {3, 4}}, 0, 0, 0);
  canvas_->LoadMap(level);
  // Destroys the container behind the canvas's back, together with the views in it. The frame lets
  // the scene finish that before the next load.
  engine_->scene().Destroy(*canvas_->tileContainer());
  engine_->RunFrames(1);
  canvas_->LoadMap(level);  // must not reach the gone views
  EXPECT_EQ(canvas_->tiles().size(), 4u);
  // The parent is compared with the container the canvas reports now, so the views belong to the
  // new one.
  EXPECT_EQ(canvas_->tiles().front()->parent(), canvas_->tileContainer());
}

// Calls OnSpawn by hand, without a canvas or a pool, to show that the reset is the tile's own
// work.
TEST(DrawTileTest, SpawnResetsColourAndImage) {
  auto engine = MakeEngine();
  auto& object = engine->scene().CreateObject("tile");
  auto& back = object.AddComponent<engine::SpriteRenderer>();
  auto& content = object.AddComponent<engine::SpriteRenderer>();
  auto& tile = object.AddComponent<DrawTile>();
  tile.renderers(&back, &content);
  // Both values are first moved away from the reset state; otherwise the checks could pass without
  // OnSpawn doing anything.
  tile.SetBackgroundColor({1, 0, 0, 1});
  tile.SetSprite(engine->resources().SolidSprite());
  tile.OnSpawn();
  // The reset colour is fully transparent, so a reused tile shows no background until it is given
  // one.
  EXPECT_EQ(back.color(), (engine::Color{0, 0, 0, 0}));
  EXPECT_FALSE(content.sprite().has_value());
}

}  // namespace
}  // namespace kolo::test
