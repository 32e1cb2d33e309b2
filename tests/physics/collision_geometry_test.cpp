// The shape tests on their own: ball masks against full cells and slopes, thin strips,
// rims and the rectangle touch test, at the pixel where each answer changes.

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "level/kolo_const.hpp"
#include "physics/collision_test_world.hpp"
#include "physics/game_utilities.hpp"

namespace kolo {
namespace {

using test::CollisionWorld;
constexpr BallForm S = BallForm::SmallBall;
constexpr BallForm L = BallForm::LargeBall;

struct MaskCase {
  int code;  // 1 for the full cell, else a slope code
  BallForm form;
  int dx, dy;  // ball's top-left minus the cell's top-left (cell at column 1, row 1)
  bool overlap;
};

std::ostream& operator<<(std::ostream& os, const MaskCase& c) {
  return os << "code " << c.code << (c.form == L ? " large" : " small") << " at (" << c.dx << ", "
            << c.dy << ")";
}

class MaskOverlap : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskOverlap, SolidBallPixelOnSolidCellPixel) {
  const MaskCase& c = GetParam();
  CollisionWorld world(3, 3, c.form);
  const int x = 12 + c.dx;
  const int y = 12 + c.dy;
  const bool result = c.code == 1
                          ? GameUtilities::SquareCollide(world.ball(), x, y, 1, 1)
                          : GameUtilities::TriangleCollide(world.ball(), x, y, 1, 1, c.code);
  EXPECT_EQ(result, c.overlap);
}

// Each pair moves the ball by one pixel across the point where the answer changes. A
// ball edge row (row 0 or row 11/15, solid only in its middle) or edge column isolates
// single cell pixels.
// clang-format off
const MaskCase kMaskCases[] = {
    // Full cell: the mask's empty corners.
    {1, S, 0, 0, true},
    {1, S, -11, -11, false},  // only the ball's bottom-right pixel, which is empty
    {1, S, -8, -11, false},   // the ball's bottom row, columns 8..11: empty
    {1, S, -7, -11, true},    // column 7 of the bottom row is solid
    {1, S, 11, -7, true},     // the left column, row 7
    {1, S, 11, -8, false},    // the left column from row 8: empty
    {1, S, 12, 0, false},     // beside the cell
    {1, S, -12, 0, false},
    {1, S, 0, 12, false},
    {1, S, 0, -12, false},
    {1, L, -15, -15, false},
    {1, L, -10, -15, true},   // bottom row of the large ball: columns 5..10
    {1, L, -11, -15, false},
    {1, L, 15, 0, false},     // a large ball starts at most 11 pixels into a cell
    {1, L, 11, -10, true},    // its left column: rows 5..10
    {1, L, 11, -11, false},
    // Slopes: the diagonal pixel is solid, its neighbour towards the empty corner is not.
    {32, S, 4, -11, true},   // bottom row over cell row 0, pixels 8..11: (11, 0) solid
    {32, S, 3, -11, false},  // pixels 7..10 of row 0: empty
    {36, S, 4, -11, true},
    {36, S, 3, -11, false},
    {30, S, -4, 11, true},   // top row over cell row 11, pixels 0..3: (0, 11) solid
    {30, S, -3, 11, false},  // pixels 1..4 of row 11
    {34, S, -4, 11, true},
    {34, S, -3, 11, false},
    {31, S, 4, 11, true},    // pixels 8..11 of row 11: only (11, 11)
    {31, S, 3, 11, false},
    {35, S, 4, 11, true},
    {35, S, 3, 11, false},
    {33, S, -4, -11, true},  // pixels 0..3 of row 0: only (0, 0)
    {33, S, -3, -11, false},
    {37, S, -4, -11, true},
    {37, S, -3, -11, false},
    // Columns: the left ball column (rows 4..7) over cell column 11 or 0.
    {32, S, 11, -7, true},   // (11, 0)
    {33, S, 11, -7, false},  // (11, 0..) of BOT_LEFT is solid only from row 11
    {33, S, 11, 4, true},    // cell rows 8..11 of column 11: (11, 11) solid
    {33, S, 11, 3, false},   // rows 7..10
    {30, S, -11, -4, true},  // right ball column over cell column 0, rows 0..3
    {31, S, -11, -4, true},  // (0, 0) is on TOP_RIGHT's diagonal
    {31, S, -11, -3, false}, // rows 1..4 of column 0
    // The large mask on a slope.
    {32, L, -2, -2, true},
    {32, L, -8, -8, false},  // ball over the empty top-left corner only
    {30, L, 7, 7, false},
    {30, L, -2, -2, true},
    // Not a slope code.
    {29, S, 0, 0, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, MaskOverlap, testing::ValuesIn(kMaskCases));

// Solid pixel (u, v) of a cell, from the shapes' descriptions: the full cell, and the
// slopes (30..33, their rubber twins 34..37) with the diagonal in the solid half.
bool CellPixelSolid(int code, int u, int v) {
  switch (code >= 34 && code <= 37 ? code - 4 : code) {
    case 1:
      return true;
    case 30:
      return u + v <= 11;
    case 31:
      return u >= v;
    case 32:
      return u + v >= 11;
    case 33:
      return v >= u;
    default:
      return false;
  }
}

// Every offset of the ball against one cell, in both forms, for the full cell and all
// eight slopes: the shape tests agree with a pixel-by-pixel overlap of the ball's mask.
TEST(MaskOverlap, AgreesWithEveryPixelAtEveryOffset) {
  for (BallForm form : {S, L}) {
    const int size = form == L ? 16 : 12;
    CollisionWorld world(3, 3, form);
    int overlaps = 0;
    for (int code : {1, 30, 31, 32, 33, 34, 35, 36, 37}) {
      for (int dy = -size - 1; dy <= 13; ++dy) {
        for (int dx = -size - 1; dx <= 13; ++dx) {
          bool want = false;
          for (int r = 0; r < size && !want; ++r) {
            for (int c = 0; c < size && !want; ++c) {
              const int u = dx + c;
              const int v = dy + r;
              const bool ballSolid = form == L ? KoloConst::LARGE_BALL_DATA[r][c] != 0
                                               : KoloConst::SMALL_BALL_DATA[r][c] != 0;
              want =
                  ballSolid && u >= 0 && u < 12 && v >= 0 && v < 12 && CellPixelSolid(code, u, v);
            }
          }
          const int x = 12 + dx;
          const int y = 12 + dy;
          const bool got = code == 1
                               ? GameUtilities::SquareCollide(world.ball(), x, y, 1, 1)
                               : GameUtilities::TriangleCollide(world.ball(), x, y, 1, 1, code);
          ASSERT_EQ(got, want) << "code " << code << (form == L ? " large" : " small") << " at ("
                               << dx << ", " << dy << ")";
          overlaps += want ? 1 : 0;
        }
      }
    }
    EXPECT_GT(overlaps, 0);
  }
}

TEST(ThinCollide, FloorSpikeStripReachesItsRightAndLowerEdge) {
  // Floor spike in column 2, row 1: strip x 28..32, y 12..24.
  CollisionWorld small(4, 4);
  EXPECT_FALSE(GameUtilities::ThinCollide(small.ball(), 33, 12, 1, 2, 3));
  EXPECT_TRUE(GameUtilities::ThinCollide(small.ball(), 32, 12, 1, 2, 3));
  EXPECT_TRUE(GameUtilities::ThinCollide(small.ball(), 16, 12, 1, 2, 3));
  EXPECT_FALSE(GameUtilities::ThinCollide(small.ball(), 15, 12, 1, 2, 3));
  EXPECT_TRUE(GameUtilities::ThinCollide(small.ball(), 30, 24, 1, 2, 3));
  EXPECT_FALSE(GameUtilities::ThinCollide(small.ball(), 30, 25, 1, 2, 3));
  EXPECT_TRUE(GameUtilities::ThinCollide(small.ball(), 30, 0, 1, 2, 3));
  EXPECT_FALSE(GameUtilities::ThinCollide(small.ball(), 30, -1, 1, 2, 3));
  CollisionWorld large(4, 4, L);
  EXPECT_TRUE(GameUtilities::ThinCollide(large.ball(), 12, 12, 1, 2, 3));
  EXPECT_FALSE(GameUtilities::ThinCollide(large.ball(), 11, 12, 1, 2, 3));
}

TEST(ThinCollide, StripOrientationFollowsTheCode) {
  CollisionWorld world(4, 4);
  // A ball left of the cell's middle, overlapping only its pixels 0..3 horizontally.
  const int leftX = 12 - 9;
  const int midY = 12;
  for (int code : {3, 5, 9, 13, 14, 17, 18, 21, 22, 43, 45}) {
    EXPECT_FALSE(GameUtilities::ThinCollide(world.ball(), leftX, midY, 1, 1, code)) << code;
    EXPECT_TRUE(GameUtilities::ThinCollide(world.ball(), leftX + 1, midY, 1, 1, code)) << code;
  }
  const int topY = 12 - 9;
  for (int code : {4, 6, 15, 16, 19, 20, 23, 24, 44, 46}) {
    EXPECT_FALSE(GameUtilities::ThinCollide(world.ball(), 12, topY, 1, 1, code)) << code;
    EXPECT_TRUE(GameUtilities::ThinCollide(world.ball(), 12, topY + 1, 1, 1, code)) << code;
  }
  // Any other code: the whole cell, up to and including its pixel 12 past the origin.
  for (int code : {0, 1, 10, 25, 29, 38}) {
    EXPECT_TRUE(GameUtilities::ThinCollide(world.ball(), 0, 0, 1, 1, code)) << code;
    EXPECT_TRUE(GameUtilities::ThinCollide(world.ball(), 24, 24, 1, 1, code)) << code;
    EXPECT_FALSE(GameUtilities::ThinCollide(world.ball(), 25, 12, 1, 1, code)) << code;
    EXPECT_FALSE(GameUtilities::ThinCollide(world.ball(), -1, 12, 1, 1, code)) << code;
  }
}

TEST(EdgeCollide, OnlyRingHalvesHaveRims) {
  CollisionWorld world(4, 4);
  for (int code : {0, 1, 12, 29, 30, -13}) {
    EXPECT_FALSE(GameUtilities::EdgeCollide(world.ball(), 12, 12, 1, 1, code)) << code;
  }
  // The lower rims exist even though the tile test never asks for them.
  for (int code : {14, 18, 22, 26}) {
    EXPECT_TRUE(GameUtilities::EdgeCollide(world.ball(), 12, 24, 1, 1, code)) << code;
    EXPECT_FALSE(GameUtilities::EdgeCollide(world.ball(), 12, 25, 1, 1, code)) << code;
  }
}

TEST(RectCollide, TouchIncludesEveryEdge) {
  EXPECT_TRUE(GameUtilities::RectCollide(0, 0, 10, 10, 10, 10, 20, 20));
  EXPECT_TRUE(GameUtilities::RectCollide(10, 10, 20, 20, 0, 0, 10, 10));
  EXPECT_FALSE(GameUtilities::RectCollide(0, 0, 10, 10, 11, 0, 20, 10));
  EXPECT_FALSE(GameUtilities::RectCollide(0, 0, 10, 10, 0, 11, 10, 20));
  EXPECT_FALSE(GameUtilities::RectCollide(11, 0, 20, 10, 0, 0, 10, 10));
  EXPECT_FALSE(GameUtilities::RectCollide(0, 11, 10, 20, 0, 0, 10, 10));
  EXPECT_TRUE(GameUtilities::RectCollide(5, 5, 5, 5, 5, 5, 5, 5));  // two points
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  EXPECT_TRUE(GameUtilities::RectCollide(kMin, kMin, kMax, kMax, 0, 0, 1, 1));
  EXPECT_FALSE(GameUtilities::RectCollide(kMin, kMin, kMin, kMin, kMax, kMax, kMax, kMax));
}

}  // namespace
}  // namespace kolo
