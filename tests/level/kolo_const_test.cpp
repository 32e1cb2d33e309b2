/*
 * Checks the constants used by the level rules in three ways: pixel masks against independent
 * drawings, image numbers against one ordered list, and the flag bits of tile codes against their
 * clearing masks. Both ball masks go through one helper, which turns every mask row back into text
 * so that a failure prints the two rows in readable form. The slope mask has no drawing and is
 * pinned by sample cells and a total instead. The tests share no state and can run in any order.
 */
#include "level/kolo_const.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kolo {
namespace {

// The masks typed a second way, as rows of text, so a slip in either copy shows.
constexpr std::array<const char*, 12> kSmallBallRows = {
    "000011110000", "001111111100", "011111111110", "011111111110", "111111111111", "111111111111",
    "111111111111", "111111111111", "011111111110", "011111111110", "001111111100", "000011110000"};
constexpr std::array<const char*, 16> kLargeBallRows = {
    "0000011111100000", "0001111111111000", "0011111111111100", "0111111111111110",
    "0111111111111110", "1111111111111111", "1111111111111111", "1111111111111111",
    "1111111111111111", "1111111111111111", "1111111111111111", "0111111111111110",
    "0111111111111110", "0011111111111100", "0001111111111000", "0000011111100000"};

// Rebuilds each mask row as a string of digits and compares it with the drawn row. N is named by
// the caller and R is deduced from the drawing, so the two sizes arrive separately and have to be
// tied together by the assertion in the body.
template <int N, size_t R>
void ExpectMaskRows(const KoloConst::Mask<N>& mask, const std::array<const char*, R>& rows) {
  // A drawing with a missing or extra row stops the build here, so rows[r] below stays in range
  // for every r under N.
  static_assert(R == N);
  for (int r = 0; r < N; ++r) {
    std::string row;
    // A cell holding anything but 0 or 1 turns into another character, so it fails the comparison
    // as surely as a misplaced pixel; a 2 would show up as '2' in the printed row.
    for (int c = 0; c < N; ++c)
      row += static_cast<char>('0' + mask[r][c]);
    // The left side is a std::string, so the text is compared and not the pointers. A drawn row of
    // the wrong length fails as well, which the static_assert on the row count cannot catch.
    EXPECT_EQ(row, rows[r]) << "row " << r;
  }
}

TEST(KoloConstMasks, SmallBallMaskMatchesItsDrawing) {
  ExpectMaskRows<12>(KoloConst::SMALL_BALL_DATA, kSmallBallRows);
}

TEST(KoloConstMasks, LargeBallMaskMatchesItsDrawing) {
  ExpectMaskRows<16>(KoloConst::LARGE_BALL_DATA, kLargeBallRows);
}

TEST(KoloConstMasks, SlopeIsSolidOnAndBelowTheAntiDiagonal) {
  // With 12 cells a side, cell [r][c] is solid when r + c is at least 11. The four samples sit on
  // both sides of that edge at each end: 0 + 11 and 11 + 0 are solid, 0 + 10 and 10 + 0 are empty.
  // A triangle mirrored to another corner fails at least one of them.
  EXPECT_EQ(KoloConst::TRI_TILE_DATA[0][11], 1);
  EXPECT_EQ(KoloConst::TRI_TILE_DATA[0][10], 0);
  EXPECT_EQ(KoloConst::TRI_TILE_DATA[11][0], 1);
  EXPECT_EQ(KoloConst::TRI_TILE_DATA[10][0], 0);
  // Row r holds r + 1 solid cells, so the values add up to 12 * 13 / 2. The total catches a wrong
  // cell between the sampled ends, such as a hole in the middle of the slope.
  int solid = 0;
  for (const auto& row : KoloConst::TRI_TILE_DATA) {
    for (uint8_t v : row)
      solid += v;
  }
  EXPECT_EQ(solid, 78);  // 12 + 11 + ... + 1
}

TEST(KoloConstImages, ImageNumbersRunFromZeroWithoutGapsInTableOrder) {
  using K = KoloConst;
  // The position in this list is the expected number, so the order matters and an entry must not
  // be moved just for tidiness. Counting from zero, IMG_EXIT is 12, the 32 hoop pieces take 13 to
  // 44, IMG_EXTRA_LIFE is 45 and the triangles take 55 to 66.
  const int images[] = {K::IMG_BRICKS_RED_NORMAL,
                        K::IMG_BRICKS_BLUE_RUBBER,
                        K::IMG_SPIKES_UPWARD,
                        K::IMG_SPIKES_DOWNWARD,
                        K::IMG_SPIKES_LEFT,
                        K::IMG_SPIKES_RIGHT,
                        K::IMG_SPIKES_WET_UPWARD,
                        K::IMG_SPIKES_WET_DOWNWARD,
                        K::IMG_SPIKES_WET_LEFT,
                        K::IMG_SPIKES_WET_RIGHT,
                        K::IMG_RESPAWN_GEM,
                        K::IMG_RESPAWN_INDICATOR,
                        K::IMG_EXIT,
                        K::IMG_HOOP_ACTIVE_HORIZ_TOP_LEFT_LARGE,
                        K::IMG_HOOP_ACTIVE_HORIZ_BOT_LEFT_LARGE,
                        K::IMG_HOOP_ACTIVE_HORIZ_TOP_RIGHT_LARGE,
                        K::IMG_HOOP_ACTIVE_HORIZ_BOT_RIGHT_LARGE,
                        K::IMG_HOOP_ACTIVE_HORIZ_TOP_LEFT_SMALL,
                        K::IMG_HOOP_ACTIVE_HORIZ_BOT_LEFT_SMALL,
                        K::IMG_HOOP_ACTIVE_HORIZ_TOP_RIGHT_SMALL,
                        K::IMG_HOOP_ACTIVE_HORIZ_BOT_RIGHT_SMALL,
                        K::IMG_HOOP_INACTIVE_HORIZ_TOP_LEFT_LARGE,
                        K::IMG_HOOP_INACTIVE_HORIZ_BOT_LEFT_LARGE,
                        K::IMG_HOOP_INACTIVE_HORIZ_TOP_RIGHT_LARGE,
                        K::IMG_HOOP_INACTIVE_HORIZ_BOT_RIGHT_LARGE,
                        K::IMG_HOOP_INACTIVE_HORIZ_TOP_LEFT_SMALL,
                        K::IMG_HOOP_INACTIVE_HORIZ_BOT_LEFT_SMALL,
                        K::IMG_HOOP_INACTIVE_HORIZ_TOP_RIGHT_SMALL,
                        K::IMG_HOOP_INACTIVE_HORIZ_BOT_RIGHT_SMALL,
                        K::IMG_HOOP_ACTIVE_VERT_TOP_LEFT_LARGE,
                        K::IMG_HOOP_ACTIVE_VERT_BOT_LEFT_LARGE,
                        K::IMG_HOOP_ACTIVE_VERT_TOP_RIGHT_LARGE,
                        K::IMG_HOOP_ACTIVE_VERT_BOT_RIGHT_LARGE,
                        K::IMG_HOOP_ACTIVE_VERT_TOP_LEFT_SMALL,
                        K::IMG_HOOP_ACTIVE_VERT_BOT_LEFT_SMALL,
                        K::IMG_HOOP_ACTIVE_VERT_TOP_RIGHT_SMALL,
                        K::IMG_HOOP_ACTIVE_VERT_BOT_RIGHT_SMALL,
                        K::IMG_HOOP_INACTIVE_VERT_TOP_LEFT_LARGE,
                        K::IMG_HOOP_INACTIVE_VERT_BOT_LEFT_LARGE,
                        K::IMG_HOOP_INACTIVE_VERT_TOP_RIGHT_LARGE,
                        K::IMG_HOOP_INACTIVE_VERT_BOT_RIGHT_LARGE,
                        K::IMG_HOOP_INACTIVE_VERT_TOP_LEFT_SMALL,
                        K::IMG_HOOP_INACTIVE_VERT_BOT_LEFT_SMALL,
                        K::IMG_HOOP_INACTIVE_VERT_TOP_RIGHT_SMALL,
                        K::IMG_HOOP_INACTIVE_VERT_BOT_RIGHT_SMALL,
                        K::IMG_EXTRA_LIFE,
                        K::IMG_MOVING_SPIKE,
                        K::IMG_SMALL_BALL,
                        K::IMG_POPPED_BALL,
                        K::IMG_LARGE_BALL,
                        K::IMG_DEFLATOR,
                        K::IMG_INFLATOR,
                        K::IMG_GRAVITY,
                        K::IMG_SPEED,
                        K::IMG_JUMP,
                        K::IMG_TRI_BOT_RIGHT,
                        K::IMG_TRI_TOP_RIGHT,
                        K::IMG_TRI_TOP_LEFT,
                        K::IMG_TRI_BOT_LEFT,
                        K::IMG_TRI_WET_BOT_RIGHT,
                        K::IMG_TRI_WET_TOP_RIGHT,
                        K::IMG_TRI_WET_TOP_LEFT,
                        K::IMG_TRI_WET_BOT_LEFT,
                        K::IMG_TRI_RUBBER_BOT_RIGHT,
                        K::IMG_TRI_RUBBER_TOP_RIGHT,
                        K::IMG_TRI_RUBBER_TOP_LEFT,
                        K::IMG_TRI_RUBBER_BOT_LEFT};
  // Has to be an ASSERT: the loop below runs to MAX_TILE_IMAGES, and with a shorter list it would
  // read past the end of the array. A new image needs both a new entry here and a larger maximum.
  ASSERT_EQ(std::size(images), static_cast<size_t>(K::MAX_TILE_IMAGES));
  for (int k = 0; k < K::MAX_TILE_IMAGES; ++k)
    EXPECT_EQ(images[k], k) << "entry " << k;
}

TEST(KoloConstCodes, FlagMasksClearExactlyTheirBit) {
  // A wet, dirty red brick: each mask removes only its own flag.
  const int code = KoloConst::ID_BRICK_RED | KoloConst::ID_WATER_FLAG | KoloConst::TILE_DIRTY;
  // Equality with the other two parts still set shows that the mask clears no neighbouring bit,
  // which a test of the cleared bit alone would miss.
  EXPECT_EQ(code & KoloConst::ID_WATER_MASK, KoloConst::ID_BRICK_RED | KoloConst::TILE_DIRTY);
  EXPECT_EQ(code & KoloConst::TILE_DIRTY_MASK, KoloConst::ID_BRICK_RED | KoloConst::ID_WATER_FLAG);
  // 0xFF3F clears bits 6 and 7 together and keeps the low six bits and bits 8 to 15. The result
  // equals the plain brick only if both flags lie within those two bits and the brick's own code
  // uses neither.
  EXPECT_EQ(code & 0xFF3F, KoloConst::ID_BRICK_RED);
}

}  // namespace
}  // namespace kolo
