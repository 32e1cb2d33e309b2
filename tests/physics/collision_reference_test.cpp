// The probe against a pixel-by-pixel reference: on maps of bricks and slopes, a ball
// whose square lies inside the map is blocked exactly when one of its solid pixels lies
// on a solid pixel of a cell, and the collision flag follows the cells it visited.

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "level/kolo_const.hpp"
#include "physics/collision_test_world.hpp"
#include "physics/game_utilities.hpp"

namespace kolo {
namespace {

using test::CollisionWorld;

constexpr int kWidth = 6;
constexpr int kHeight = 5;

// Solid pixel (u, v) of a cell, written from the shapes' descriptions.
bool CellSolid(int code, int u, int v) {
  switch (code) {
    case 1:
      return true;
    case 30:
      return u + v <= 11;  // top-left half
    case 31:
      return u >= v;  // top-right half
    case 32:
      return u + v >= 11;  // bottom-right half
    case 33:
      return v >= u;  // bottom-left half
    default:
      return false;
  }
}

bool BallSolid(BallForm form, int c, int r) {
  return form == BallForm::LargeBall ? KoloConst::LARGE_BALL_DATA[r][c] != 0
                                     : KoloConst::SMALL_BALL_DATA[r][c] != 0;
}

struct Expected {
  bool free;
  bool flag;
};

Expected Reference(CollisionWorld& world, BallForm form, int left, int top) {
  const int size = form == BallForm::LargeBall ? 16 : 12;
  bool free = true;
  bool flag = false;
  const LevelData& level = world.level();
  for (int cx = left / 12; cx <= (left + size - 1) / 12; ++cx) {
    for (int cy = top / 12; cy <= (top + size - 1) / 12; ++cy) {
      const int code = level.GetTile(cx, cy);
      bool overlap = false;
      for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
          const int px = left + c;
          const int py = top + r;
          if (px / 12 != cx || py / 12 != cy) continue;
          if (BallSolid(form, c, r) && CellSolid(code, px - cx * 12, py - cy * 12)) overlap = true;
        }
      }
      if (overlap) free = false;
      if (code == 1 && !overlap) flag = true;
      if (code >= 30 && overlap) flag = true;
    }
  }
  return {free, flag};
}

class ProbeReference : public testing::TestWithParam<unsigned> {};

TEST_P(ProbeReference, MatchesPixelByPixelOverlapEverywhereInsideTheMap) {
  std::mt19937 random(GetParam());
  const int codes[] = {0, 0, 0, 0, 0, 0, 1, 30, 31, 32, 33};
  for (BallForm form : {BallForm::SmallBall, BallForm::LargeBall}) {
    CollisionWorld world(kWidth, kHeight, form);
    for (int c = 0; c < kWidth; ++c) {
      for (int r = 0; r < kHeight; ++r)
        world.SetTile(c, r, codes[random() % std::size(codes)]);
    }
    const int half = form == BallForm::LargeBall ? 8 : 6;
    int blocked = 0;
    int positions = 0;
    for (int top = 0; top + 2 * half <= kHeight * 12; ++top) {
      for (int left = 0; left + 2 * half <= kWidth * 12; ++left) {
        world.ball().isCollisionFlag(false);
        const Expected want = Reference(world, form, left, top);
        const bool got =
            GameUtilities::BallCollision(world.ball(), world.game(), left + half, top + half);
        ASSERT_EQ(got, want.free) << "top-left (" << left << ", " << top << ")";
        ASSERT_EQ(world.ball().isCollisionFlag(), want.flag)
            << "top-left (" << left << ", " << top << ")";
        blocked += got ? 0 : 1;
        ++positions;
      }
    }
    // The maps must exercise both answers for the comparison to mean anything.
    EXPECT_GT(blocked, 0);
    EXPECT_LT(blocked, positions);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ProbeReference, testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
}  // namespace kolo
