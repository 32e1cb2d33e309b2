/*
 * Checks how a tile canvas turns level codes into pictures, from a single code up to whole
 * rendered frames. The first tests ask LookOf what one code should show, the next load small maps
 * and inspect the views, their sprites and the pool they come from. The last group moves or
 * resizes a camera over large patterned maps and compares pixels with a small cut of the same
 * cells. Cell (i, j) sits at world position (i, -j), so rows run downwards. The canvas needs its
 * tile table before it can show images: the fixtures set it before LoadMap, and one test hands
 * over a loader instead.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/camera.hpp"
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

// Positions are compared exactly, which works because cells sit on whole numbers that a float
// holds without rounding at these map sizes. The cell in column 3, row 1 is found as (3, -1).
bool HasTileAt(const TileCanvas& canvas, int x, int y) {
  for (auto* tile : canvas.tiles()) {
    if (tile->position() == engine::Vec2{static_cast<float>(x), static_cast<float>(y)}) return true;
  }
  return false;
}

using Look = TileCanvas::CellLook;

// One code and the look expected for it. The low six bits choose the tile, 64 adds water and 128
// is the dirty bit, which must change nothing: 5 + 128 + 64 = 197 has to look like a wet 5. In
// image and turned, -1 means none, and no row sets both.
struct LookCase {
  int code;
  bool hasView;
  bool wet;
  int image;
  // Runs against the order of the codes: 48, 49 and 50 expect 2, 1 and 0.
  int turned;
  // Compared with gravityOrJump only where turned is 0 or more, so the 0 in the other rows is just
  // a filler.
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
    // Without a view the rest of the look is left unchecked, so the wet, image and turned values
    // in such rows promise nothing.
    if (!c.hasView) continue;
    EXPECT_EQ(look.wet, c.wet) << c.why;
    EXPECT_EQ(look.image, c.image) << c.why;
    EXPECT_EQ(look.turned, c.turned) << c.why;
    if (c.turned >= 0) {
      EXPECT_EQ(look.gravityOrJump, c.kind) << c.why;
    }
  }
}

// The scene owns the canvas, so canvas_ is a plain pointer that is good only while engine_ lives.
// These tests look at the tiles straight after LoadMap, without running a frame, and expect the
// small maps to be laid in full.
class TileCanvasTest : public ::testing::Test {
 protected:
  TileCanvasTest() : engine_(MakeEngine()) {
    canvas_ = &engine_->scene().CreateObject("Canvas").AddComponent<TileCanvas>();
    canvas_->SetTileDataConfig(FixtureTileTable());
  }
  DrawTile& TileAt(int x, int y) {
    for (auto* tile : canvas_->tiles()) {
      if (tile->position() == engine::Vec2{static_cast<float>(x), static_cast<float>(y)})
        return *tile->GetComponent<DrawTile>();
    }
    // Throwing fails the test at the missing cell, so callers can use the returned reference
    // without a check of their own.
    throw std::logic_error("no tile there");
  }
  bool HasTileAt(int x, int y) { return kolo::test::HasTileAt(*canvas_, x, y); }

  std::unique_ptr<engine::Engine> engine_;
  TileCanvas* canvas_ = nullptr;
};

// The outer list holds rows, so the dirty brick at column 3 of the second row is looked up at (3,
// -1). Three of the twelve cells, with codes 9, 7 and 11, get no view, which leaves nine.
TEST_F(TileCanvasTest, LoadMapSpawnsOneViewPerCellExceptTheCodesWithoutOne) {
  // 4 x 3, column by column: a wet floor spike, an exit, a revival point, a wet rubber
  // slope, an unnamed code, a dirty brick and plain cells.
  LevelData level =
      MakeLevel({{3 + 64, 9, 0, 36 + 64}, {7, 0, 11, 1 + 128}, {0, 0, 0, 0}}, 0, 0, 0);
  canvas_->LoadMap(level);
  EXPECT_EQ(canvas_->tiles().size(), 12u - 3u);
  ASSERT_NE(canvas_->tileContainer(), nullptr);
  EXPECT_EQ(canvas_->tileContainer()->name(), "Tile Container");
  EXPECT_FALSE(HasTileAt(1, 0));   // exit
  EXPECT_FALSE(HasTileAt(0, -1));  // revival point
  EXPECT_FALSE(HasTileAt(2, -1));  // code 11

  // The background alone tells wet from dry where the image does not: the wet rubber slope keeps
  // its dry image but must still stand on the water colour.
  const engine::Color water = engine::Color::FromBytes(16, 96, 176);
  const engine::Color sky = engine::Color::FromBytes(176, 224, 240);
  DrawTile& spike = TileAt(0, 0);
  EXPECT_EQ(spike.background()->color(), water);
  EXPECT_EQ(spike.content()->sprite(), canvas_->tileSprites()[KoloConst::IMG_SPIKES_WET_UPWARD]);
  DrawTile& slope = TileAt(3, 0);
  EXPECT_EQ(slope.background()->color(), water);
  EXPECT_EQ(slope.content()->sprite(), canvas_->tileSprites()[KoloConst::IMG_TRI_RUBBER_BOT_RIGHT]);
  DrawTile& brick = TileAt(3, -1);
  EXPECT_EQ(brick.background()->color(), sky);
  EXPECT_EQ(brick.content()->sprite(), canvas_->tileSprites()[KoloConst::IMG_BRICKS_RED_NORMAL]);
  DrawTile& plain = TileAt(1, -2);
  EXPECT_EQ(plain.background()->color(), sky);
  EXPECT_FALSE(plain.content()->sprite().has_value());
  for (auto* tile : canvas_->tiles())
    EXPECT_EQ(tile->parent(), canvas_->tileContainer());
}

// LoadMap has to run the loader before it lays the cells. The sprite is read right after the call
// with no frame in between, so a table loaded any later would leave the first tiles without
// images.
TEST(TileCanvasDeferred, TheTableLoaderRunsOnceOnTheFirstLoadMapAndItsTilesShowThere) {
  std::unique_ptr<engine::Engine> engine = MakeEngine();
  auto& canvas = engine->scene().CreateObject("Canvas").AddComponent<TileCanvas>();
  int runs = 0;
  canvas.SetTileTableLoader([&runs](TileCanvas& c) {
    ++runs;
    c.SetTileDataConfig(FixtureTileTable());
  });
  EXPECT_EQ(runs, 0) << "nothing loaded before a level opens";
  EXPECT_FALSE(canvas.tileSprites()[KoloConst::IMG_BRICKS_RED_NORMAL].has_value());
  LevelData brick = MakeLevel({{1}}, 0, 0, 0);
  canvas.LoadMap(brick);
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(canvas.tiles().size(), 1u);
  const auto& shown = canvas.tiles().front()->GetComponent<DrawTile>()->content()->sprite();
  ASSERT_TRUE(shown.has_value()) << "the first level's first frame shows its tiles";
  EXPECT_EQ(shown, canvas.tileSprites()[KoloConst::IMG_BRICKS_RED_NORMAL]);
  canvas.LoadMap(brick);
  EXPECT_EQ(runs, 1) << "the table is loaded once";
}

// Six views are laid, then a map of four cells needs only four of them. The ids show that these
// are the same objects, and the two spare ones stay in the scene as inactive children of the
// container.
TEST_F(TileCanvasTest, ReloadingReusesTheViewsAndResetsThem) {
  LevelData bricks = MakeLevel({{1, 1, 1}, {1, 1, 1}}, 0, 0, 0);
  LevelData plain = MakeLevel({{0, 0}, {0, 64}}, 0, 0, 0);
  canvas_->LoadMap(bricks);
  std::vector<std::uint64_t> first;
  for (auto* tile : canvas_->tiles())
    first.push_back(tile->id());
  // Counts pooled views too, so an equal count after the second load means that none was created
  // or destroyed.
  const std::size_t objects = engine_->scene().objectCount();
  canvas_->LoadMap(plain);
  EXPECT_EQ(canvas_->tiles().size(), 4u);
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

// No frame runs between Clear and the checks, so the views must be deactivated within the call
// itself. They remain children of the container, ready for the next map.
TEST_F(TileCanvasTest, ClearReturnsEveryViewAtOnce) {
  LevelData level = MakeLevel({{1, 2}, {3, 4}}, 0, 0, 0);
  canvas_->LoadMap(level);
  canvas_->Clear();
  EXPECT_TRUE(canvas_->tiles().empty());
  for (auto* child : canvas_->tileContainer()->children())
    EXPECT_FALSE(child->activeSelf());
}

// Codes 47 and 51 are left out because their floor versions take an image from the tile table. The
// names in expected follow the order of the codes in the row.
TEST_F(TileCanvasTest, DrawsTurnedGravityAndJumpImages) {
  LevelData level = MakeLevel({{48, 49, 50, 52, 53, 54}}, 0, 0, 0);
  canvas_->LoadMap(level);
  const char* expected[] = {"gravity_left_wall", "gravity_ceiling", "gravity_right_wall",
                            "jump_left_wall",    "jump_ceiling",    "jump_right_wall"};
  for (int i = 0; i < 6; ++i) {
    const auto& sprite = TileAt(i, 0).content()->sprite();
    ASSERT_TRUE(sprite.has_value());
    // Comparing textures works only if the resources give the same texture for the same name, so
    // the canvas and this test must load it through the same engine.
    const auto reference =
        engine_->resources().LoadSprite(std::string("Sprites/Tiles/") + expected[i]);
    EXPECT_EQ(sprite->texture, reference->texture) << expected[i];
    EXPECT_EQ(sprite->pivot, (engine::Vec2{0.0f, 1.0f})) << "anchored at the top-left corner";
  }
}

// The frame after Destroy lets the destruction take effect, so the second LoadMap finds its
// container and all pooled views gone. It must drop its old pointers and build both afresh.
TEST_F(TileCanvasTest, AContainerDestroyedMeanwhileIsMadeAgain) {
  LevelData level = MakeLevel({{1, 2}, {3, 4}}, 0, 0, 0);
  canvas_->LoadMap(level);
  engine_->scene().Destroy(*canvas_->tileContainer());
  engine_->RunFrames(1);
  canvas_->LoadMap(level);  // must not reach the gone views
  EXPECT_EQ(canvas_->tiles().size(), 4u);
  EXPECT_EQ(canvas_->tiles().front()->parent(), canvas_->tileContainer());
}

/// A map of `width` x `height` cells holding a bit of everything the canvas draws: every
/// code of the tile table, dry and wet, in a pattern that never repeats within a view.
LevelData PatternLevel(int width, int height) {
  // Includes codes without a view (7, 9 and 11), so the tests also meet cells that must stay bare,
  // and repeats 0, 1 and 2 to make plain cells and bricks more common.
  static constexpr int kCodes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 13, 30,
                                   31, 32, 33, 34, 35, 36, 37, 38, 39, 43, 47, 48, 49,
                                   50, 51, 52, 53, 54, 0,  0,  0,  1,  1,  11, 2};
  constexpr int kCount = static_cast<int>(std::size(kCodes));
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(height));
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      // The product of the two divided terms shifts the pattern from block to block, so a view
      // laid at the wrong offset shows up as a difference. For i = 10, j = 3 the sum is 70 + 33 +
      // 2 = 105, and 105 % 38 = 29 picks code 53.
      const int code = kCodes[(i * 7 + j * 11 + (i / 5) * (j / 3)) % kCount];
      // Water comes in blocks of 9 x 4 cells, one in three along each direction. Cell (10, 3)
      // gives 1 + 0 = 1 and stays dry, while cell (0, 0) gives 0 and becomes 64.
      rows[j].push_back(code | (((i / 9 + j / 4) % 3 == 0) ? 64 : 0));
    }
  }
  return MakeLevel(rows, width / 2, height / 2, 0);
}

/// The cells of `level` from (i0, j0), `w` x `h` of them, as a level of their own.
LevelData Cut(const LevelData& level, int i0, int j0, int w, int h) {
  // The rectangle must lie inside the level, since nothing here checks it. The caller clamps its
  // corner first.
  std::vector<std::vector<int>> rows;
  for (int j = j0; j < j0 + h; ++j) {
    rows.emplace_back();
    for (int i = i0; i < i0 + w; ++i)
      rows.back().push_back(level.GetTile(i, j));
  }
  return MakeLevel(rows, 0, 0, 0);
}

/// The window holds a whole cut of 17 x 13 cells at one pixel a level pixel; the game's
/// camera (11 x 8 cells) draws in its middle.
constexpr int kCutColumns = 17;
constexpr int kCutRows = 13;
// Twelve pixels a cell make the window 204 x 156.
constexpr int kWindowW = kCutColumns * 12;
constexpr int kWindowH = kCutRows * 12;

// Holds two cameras, of which the frame comparison keeps one active at a time: the game's own, and
// one that frames a whole cut. The second starts inactive, so tests that ignore it see only the
// game's view.
class TileCanvasViewTest : public ::testing::Test {
 protected:
  TileCanvasViewTest() : engine_(MakeEngine(kWindowW, kWindowH)) {
    camera_ = &engine_->scene().CreateObject("Main Camera");
    camera_->AddComponent<engine::Camera>().backgroundColor(engine::Color::FromBytes(0, 0, 0));
    // A camera over a whole cut: every cell of it in view.
    whole_ = &engine_->scene().CreateObject("Whole Cut Camera");
    auto& whole = whole_->AddComponent<engine::Camera>();
    whole.SetTargetSize(kWindowW, kWindowH);
    // Half of 13 rows is 6.5 cells, so 156 pixels cover 13 cells at 12 pixels each, the same scale
    // as the game's view. Another scale would make a pixel by pixel comparison meaningless.
    whole.orthographicSize(kCutRows / 2.0f);
    whole.backgroundColor(engine::Color::FromBytes(0, 0, 0));
    // Centred at (8.5, -6.5), the view runs from x = 0 to 17 and from y = 0 down to -13, which is
    // just the cut.
    whole_->position({kCutColumns / 2.0f, -kCutRows / 2.0f});
    whole_->SetActive(false);
    canvas_ = &engine_->scene().CreateObject("Canvas").AddComponent<TileCanvas>();
    canvas_->SetTileDataConfig(FixtureTileTable());
  }
  bool HasTileAt(int x, int y) { return kolo::test::HasTileAt(*canvas_, x, y); }

  /// The window's pixels, row by row.
  std::vector<Rgba> Frame() {
    std::string error;
    engine::OwnedSurface frame = engine_->ReadFrame(error);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // A failed read is recorded and gives an empty vector.
    EXPECT_NE(frame, nullptr) << error;
    std::vector<Rgba> pixels;
    if (frame == nullptr) return pixels;
    for (int py = 0; py < frame->h; ++py) {
      // The pitch is in bytes and may be larger than the visible row, so each row is reached
      // through a byte pointer before it is read as 32-bit pixels.
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame->pixels) +
                                                        py * frame->pitch);
      for (int px = 0; px < frame->w; ++px) {
        Rgba c{};
        SDL_GetRGBA(row[px], frame->format, &c.r, &c.g, &c.b, &c.a);
        pixels.push_back(c);
      }
    }
    return pixels;
  }

  std::unique_ptr<engine::Engine> engine_;
  engine::SceneObject* camera_ = nullptr;
  engine::SceneObject* whole_ = nullptr;
  TileCanvas* canvas_ = nullptr;
};

TEST_F(TileCanvasViewTest, OnlyTheCellsInViewHaveViewsAndTheyFollowTheCameraThroughThePool) {
  const LevelData big = PatternLevel(400, 300);
  canvas_->LoadMap(big);
  // The view is 11 x 8 cells; with the margin of two cells a side and a cell cut at each
  // edge, at most 16 x 13 are laid.
  constexpr std::size_t kMostLaid = 16 * 13;
  std::size_t objects = 0;
  // The stops are a corner of the map, a far jump, a step of 1.65 cells that stays within the
  // margin of two, a move of seven rows, the opposite corner with the view partly off the map, and
  // a jump back.
  const std::pair<float, float> centres[] = {{5.5f, -4.0f},     {200.25f, -150.5f},
                                             {201.9f, -150.5f}, {201.9f, -157.5f},
                                             {394.6f, -296.2f}, {12.0f, -250.0f}};
  for (const auto& [x, y] : centres) {
    SCOPED_TRACE(testing::Message() << "camera at " << x << ", " << y);
    camera_->position({x, y});
    engine_->RunFrames(1);
    EXPECT_LE(canvas_->tiles().size(), kMostLaid);
    // Every cell the camera sees has its view, in place and with its own look.
    for (int i = static_cast<int>(std::floor(x - 5.5f)); i < std::ceil(x + 5.5f); ++i) {
      // Row j covers y from -j down to -j - 1, so the top of the view gives the first row. At y =
      // -150.5 the rows run from 146 to 154, nine of them because both edges cut a cell.
      for (int j = static_cast<int>(std::floor(-y - 4.0f)); j < std::ceil(-y + 4.0f); ++j) {
        if (i < 0 || j < 0 || i >= big.mTileMapWidth || j >= big.mTileMapHeight) continue;
        const TileCanvas::CellLook look = TileCanvas::LookOf(big.GetTile(i, j));
        EXPECT_EQ(HasTileAt(i, -j), look.hasView) << i << ", " << j;
      }
    }
    for (auto* tile : canvas_->tiles())
      EXPECT_EQ(tile->parent(), canvas_->tileContainer());
    // After the first views the pool has enough: the scene stops growing.
    if (objects == 0) objects = std::max(objects, engine_->scene().objectCount());
    // The baseline is taken at the first stop only. Later stops may add at most one full set of
    // views to it.
    EXPECT_LE(engine_->scene().objectCount(), objects + kMostLaid);
  }
  const std::size_t settled = engine_->scene().objectCount();
  // The second round visits the same places, so the pool already holds enough views and the count
  // must not move at all.
  for (const auto& [x, y] : centres) {
    camera_->position({x, y});
    engine_->RunFrames(1);
  }
  EXPECT_EQ(engine_->scene().objectCount(), settled) << "views are reused, never made anew";
}

TEST_F(TileCanvasViewTest, AViewThatGrowsOrShrinksHasEveryCellItSeesLaidInTheSameFrame) {
  // A window resized or a layout changed gives the camera another view between two
  // frames: the cells laid follow it before it draws.
  const LevelData big = PatternLevel(400, 300);
  canvas_->LoadMap(big);
  auto& camera = *camera_->GetComponent<engine::Camera>();
  camera_->position({200.5f, -150.5f});
  const std::pair<int, int> sizes[] = {{kWindowW, kWindowH},
                                       {kWindowW * 3, kWindowH * 2},
                                       {kWindowW / 2, kWindowH},
                                       {kWindowW * 4, kWindowH / 2}};
  // Height and pixel shape change together, so the view gets wider, narrower, taller or flatter
  // between two frames while the camera stays in place. One frame is run per change, which leaves
  // no second frame to catch up.
  for (const float halfHeight : {4.0f, 9.5f, 2.0f}) {
    for (const auto& [w, h] : sizes) {
      SCOPED_TRACE(testing::Message() << w << " x " << h << " pixels, " << halfHeight);
      camera.SetTargetSize(w, h);
      camera.orthographicSize(halfHeight);
      engine_->RunFrames(1);
      // The rectangle's y is its lower edge with y pointing up, so the first row comes from -(y +
      // h) and the last from -y.
      const engine::RectF view = camera.ViewRect();
      std::size_t seen = 0;
      for (int i = static_cast<int>(std::floor(view.x)); i < std::ceil(view.x + view.w); ++i) {
        for (int j = static_cast<int>(std::floor(-view.y - view.h)); j < std::ceil(-view.y); ++j) {
          if (i < 0 || j < 0 || i >= big.mTileMapWidth || j >= big.mTileMapHeight) continue;
          ++seen;
          EXPECT_EQ(HasTileAt(i, -j), TileCanvas::LookOf(big.GetTile(i, j)).hasView)
              << i << ", " << j;
        }
      }
      // Guards against an empty view, for which the loops above would pass without checking a
      // cell.
      EXPECT_GT(seen, 0u);
    }
  }
}

TEST_F(TileCanvasViewTest, AFrameOfABigMapIsWhatTheSameCellsDrawnWholeShow) {
  const LevelData big = PatternLevel(300, 200);
  // Edges and corners of the map, cell boundaries, fractions of a cell (whole pixels), and
  // jumps across the map from one frame to the next (a page, a revival).
  const std::pair<float, float> centres[] = {
      {5.5f, -4.0f},       {0.0f, 0.0f},      {150.25f, -100.5f}, {150.25f, -107.5f},
      {299.75f, -199.75f}, {17.0f, -188.25f}, {283.5f, -3.5f},    {151.0f, -100.0f}};
  constexpr int kViewW = 132;
  constexpr int kViewH = 96;
  // The 132 x 96 view sits in the middle of the 204 x 156 window, at left 36 and top 30.
  constexpr int kLeft = (kWindowW - kViewW) / 2;  // where the game's view lands
  constexpr int kTop = (kWindowH - kViewH) / 2;
  canvas_->LoadMap(big);
  for (const auto& [x, y] : centres) {
    SCOPED_TRACE(testing::Message() << "camera at " << x << ", " << y);
    camera_->SetActive(true);
    whole_->SetActive(false);
    // The previous round left the canvas with the small cut, so the big map has to be loaded
    // again. The camera moves only afterwards, so the cells at its new place must be laid in time
    // for the frame.
    canvas_->LoadMap(big);
    camera_->position({x, y});
    const std::vector<Rgba> game = Frame();
    // The cells round the view as a map of their own, every one of them in view.
    const int i0 = std::clamp(static_cast<int>(std::floor(x)) - kCutColumns / 2, 0,
                              big.mTileMapWidth - kCutColumns);
    // The clamp keeps the cut inside the map, as Cut requires. At y = -100.5 the first row is 100
    // - 6 = 94; near the bottom edge it stops at 200 - 13 = 187.
    const int j0 = std::clamp(static_cast<int>(std::floor(-y)) - kCutRows / 2, 0,
                              big.mTileMapHeight - kCutRows);
    const LevelData alone = Cut(big, i0, j0, kCutColumns, kCutRows);
    camera_->SetActive(false);
    whole_->SetActive(true);
    canvas_->LoadMap(alone);
    const std::vector<Rgba> reference = Frame();
    ASSERT_EQ(game.size(), reference.size());
    // Differences are counted, not reported one by one, since a view has 12672 pixels and a single
    // misplaced row would flood the output.
    std::size_t differing = 0;
    for (int gy = 0; gy < kViewH; ++gy) {
      for (int gx = 0; gx < kViewW; ++gx) {
        // The level pixel this pixel of the view shows, and where the cut shows it.
        const int px = static_cast<int>(std::lround((x - 5.5f) * 12)) + gx;
        const int py = static_cast<int>(std::lround(-(y + 4.0f) * 12)) + gy;
        // For x = 150.25 the view starts at level pixel 144.75 * 12 = 1737 and the cut at column
        // 142, pixel 1704. The first pixel of the view is therefore found at column 33 of the
        // reference.
        const int rx = px - i0 * 12;
        const int ry = py - j0 * 12;
        const Rgba shown = game[static_cast<std::size_t>((kTop + gy) * kWindowW + kLeft + gx)];
        const bool inMap =
            px >= 0 && py >= 0 && px < big.mTileMapWidth * 12 && py < big.mTileMapHeight * 12;
        if (!inMap) {
          // Beyond the map only the camera's opaque black background may show, so a view left over
          // from an earlier place counts as a difference.
          differing += shown == Rgba{0, 0, 0, 255} ? 0 : 1;
          continue;
        }
        // Fails at once if the cut doesn't cover the view, before the index below could read
        // outside the reference.
        ASSERT_TRUE(rx >= 0 && ry >= 0 && rx < kWindowW && ry < kWindowH) << rx << ", " << ry;
        differing += shown == reference[static_cast<std::size_t>(ry * kWindowW + rx)] ? 0 : 1;
      }
    }
    EXPECT_EQ(differing, 0u) << "pixels of the view unlike the cells drawn whole";
  }
}

// Calls OnSpawn directly, without a pool, on a tile that was given a colour and a sprite. Both
// renderers sit on one object, so they are passed in explicitly to tell background from content.
TEST(DrawTileTest, SpawnResetsColourAndImage) {
  auto engine = MakeEngine();
  auto& object = engine->scene().CreateObject("tile");
  auto& back = object.AddComponent<engine::SpriteRenderer>();
  auto& content = object.AddComponent<engine::SpriteRenderer>();
  auto& tile = object.AddComponent<DrawTile>();
  tile.renderers(&back, &content);
  tile.SetBackgroundColor({1, 0, 0, 1});
  tile.SetSprite(engine->resources().SolidSprite());
  tile.OnSpawn();
  EXPECT_EQ(back.color(), (engine::Color{0, 0, 0, 0}));
  EXPECT_FALSE(content.sprite().has_value());
}

}  // namespace
}  // namespace kolo::test
