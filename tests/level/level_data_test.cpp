#include "level/level_data.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace kolo {
namespace {

/// 3 columns x 2 rows; the code of cell (i, j) is 10 * j + i + 1, so every cell differs.
LevelData ThreeByTwo() {
  LevelData level;
  level.mTileMapWidth = 3;
  level.mTileMapHeight = 2;
  level.tileMap = {1, 2, 3, 11, 12, 13};
  return level;
}

struct TileCase {
  int i, j;
  int16_t expected;
};

class GetTileReads : public ::testing::TestWithParam<TileCase> {};

TEST_P(GetTileReads, TheFlatIndexIPlusJTimesWidth) {
  const TileCase c = GetParam();
  EXPECT_EQ(ThreeByTwo().GetTile(c.i, c.j), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, GetTileReads,
    ::testing::Values(TileCase{0, 0, 1}, TileCase{2, 0, 3}, TileCase{0, 1, 11}, TileCase{2, 1, 13},
                      // Column and row are not checked on their own: only the flat index.
                      TileCase{3, 0, 11}, TileCase{-1, 1, 3}, TileCase{5, 0, 13},
                      TileCase{-3, 1, 1}));

struct OutsideCase {
  int i, j;
};

class GetTileThrows : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(GetTileThrows, OutOfRangeWhenTheFlatIndexLeavesTheMap) {
  const OutsideCase c = GetParam();
  EXPECT_THROW(ThreeByTwo().GetTile(c.i, c.j), std::out_of_range);
}

INSTANTIATE_TEST_SUITE_P(Cells, GetTileThrows,
                         ::testing::Values(OutsideCase{0, -1}, OutsideCase{0, 2},
                                           OutsideCase{-1, 0}, OutsideCase{3, 1}, OutsideCase{6, 0},
                                           OutsideCase{-4, 1},
                                           // Would wrap in 32-bit arithmetic; must not.
                                           OutsideCase{INT_MAX, INT_MAX},
                                           OutsideCase{INT_MIN, INT_MIN},
                                           OutsideCase{1, INT_MAX / 3 + 1}));

TEST(GetTile, EmptyMapThrowsForEveryCell) {
  LevelData level;
  EXPECT_THROW(level.GetTile(0, 0), std::out_of_range);
}

TEST(GetTile, ReturnsNegativeCodesSignExtended) {
  LevelData level = ThreeByTwo();
  level.tileMap[4] = INT16_MIN;
  level.tileMap[5] = -1;
  EXPECT_EQ(static_cast<int>(level.GetTile(1, 1)), -32768);
  EXPECT_EQ(static_cast<int>(level.GetTile(2, 1)), -1);
  // Bit 15 set puts the code outside the base codes the rules know.
  EXPECT_GT(level.GetTile(1, 1) & 0xFF3F, 54);
}

TEST(GetIndexOf, IsIPlusJTimesWidthUnchecked) {
  const LevelData level = ThreeByTwo();
  EXPECT_EQ(level.GetIndexOf(0, 0), 0);
  EXPECT_EQ(level.GetIndexOf(2, 1), 5);
  EXPECT_EQ(level.GetIndexOf(3, 0), 3);
  EXPECT_EQ(level.GetIndexOf(3, 0), level.GetIndexOf(0, 1));
  EXPECT_EQ(level.GetIndexOf(-1, 0), -1);
  EXPECT_EQ(level.GetIndexOf(0, 7), 21);
}

}  // namespace
}  // namespace kolo
