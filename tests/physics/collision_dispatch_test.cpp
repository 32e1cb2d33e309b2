// The tile test's dispatch, one row per (code, ball form, ball position relative to the
// cell): the result, the two collision flags and the effect the cell starts.

#include <gtest/gtest.h>

#include <ostream>

#include "physics/collision_test_world.hpp"
#include "physics/game_utilities.hpp"

namespace kolo {
namespace {

using test::CollisionWorld;
constexpr BallForm S = BallForm::SmallBall;
constexpr BallForm L = BallForm::LargeBall;

// The cell under test and its neighbours above and to the left, which hold the rings
// that a lower or right ring half credits.
constexpr int kCol = 2;
constexpr int kRow = 2;

enum Effect : unsigned {
  kNone = 0,
  kDeath = 1u << 0,
  kExit = 1u << 1,
  kRevival = 1u << 2,
  kRingHere = 1u << 3,
  kRingAbove = 1u << 4,
  kRingLeft = 1u << 5,
  kLife = 1u << 6,
  kSpeed = 1u << 7,
  kGravity = 1u << 8,
  kJump = 1u << 9,
  kShrink = 1u << 10,
  kGrow = 1u << 11,
};

enum class Exit { Closed, Open, Absent };

enum Flags : unsigned { kNoFlag = 0, kCollision = 1, kRubber = 2, kBoth = 3 };

struct Row {
  int code;  // the cell's raw code, flags included
  BallForm form;
  int dx, dy;      // ball's top-left minus the cell's top-left
  bool free;       // result of the tile test when the probe was free so far
  unsigned flags;  // Flags
  unsigned effects;
  Exit exit = Exit::Closed;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "code " << r.code << (r.form == L ? " large" : " small") << " at (" << r.dx << ", "
            << r.dy << ")" << (r.exit == Exit::Open ? " exit open" : "");
}

int PointsOf(unsigned effects) {
  int points = 0;
  if (effects & kExit) points += 5000;
  if (effects & kRevival) points += 200;
  if (effects & (kRingHere | kRingAbove | kRingLeft)) points += 500;
  if (effects & kLife) points += 1000;
  return points;
}

class DispatchWorld {
 public:
  explicit DispatchWorld(const Row& row) : world_(5, 5, row.form) {
    world_.SetTile(kCol, kRow, row.code);
    // One entity per grid id: the cell itself holds the pickup its code asks for.
    const int base = row.code & 0xFF3F;
    if (base == 7) {
      here_ = &world_.AddRevivalPoint(kCol, kRow);
    } else if (base == 29) {
      here_ = &world_.AddLifePickup(kCol, kRow);
    } else {
      here_ = &world_.AddRing(kCol, kRow);
    }
    above_ = &world_.AddRing(kCol, kRow - 1);
    left_ = &world_.AddRing(kCol - 1, kRow);
    if (row.exit != Exit::Absent) world_.AddExit(4, 4, row.exit == Exit::Open);
    // Its square spans pixels 36..60 on both axes: it reaches the cell's far edge only.
    world_.AddSpike(kCol, kRow, kCol + 2, kRow + 2, 12, 12);
    world_.ball().ReplaceLife(3);
  }

  bool Test(const Row& row, bool flag) {
    return GameUtilities::TestTile(world_.ball(), world_.game(), kCol * 12 + row.dx,
                                   kRow * 12 + row.dy, kRow, kCol, flag);
  }

  unsigned Flags() {
    return (world_.ball().isCollisionFlag() ? kCollision : 0u) |
           (world_.ball().isCollisionRubberFlag() ? kRubber : 0u);
  }

  unsigned Effects() {
    GameEntity& b = world_.ball();
    unsigned e = kNone;
    if (b.hasDeath() && b.death()->dirtyFlag) e |= kDeath;
    if (b.hasGameOver() && b.gameOver()->passed) e |= kExit;
    if (here_->hasRevivalPoint() && here_->revivalPoint()->collected) e |= kRevival;
    if (here_->hasRing() && here_->ring()->collected) e |= kRingHere;
    if (above_->ring()->collected) e |= kRingAbove;
    if (left_->ring()->collected) e |= kRingLeft;
    if (here_->hasLifePickup() && here_->lifePickup()->collected) e |= kLife;
    if (b.hasSpeedBonusTime() && b.speedBonusTime()->remain == 400) e |= kSpeed;
    if (b.hasGravityBonusTime() && b.gravityBonusTime()->remain == 400) e |= kGravity;
    if (b.hasJumpBonusTime() && b.jumpBonusTime()->remain == 400) e |= kJump;
    if (b.hasBallChangeForm()) {
      e |= b.ballChangeForm()->targetForm == S ? kShrink : kGrow;
    }
    return e;
  }

  CollisionWorld world_;
  GameEntity* here_;
  GameEntity* above_;
  GameEntity* left_;
};

class TileDispatch : public testing::TestWithParam<Row> {};

TEST_P(TileDispatch, ResultFlagsAndEffectFollowTheCode) {
  const Row& row = GetParam();
  DispatchWorld w(row);
  EXPECT_EQ(w.Test(row, true), row.free);
  EXPECT_EQ(w.Flags(), row.flags);
  EXPECT_EQ(w.Effects(), row.effects);
  EXPECT_EQ(w.world_.score(), PointsOf(row.effects));
  const int rings = w.world_.ball().hasRingCollected() ? w.world_.ball().ringCollected()->value : 0;
  EXPECT_EQ(rings, (row.effects & (kRingHere | kRingAbove | kRingLeft)) ? 1 : 0);
  EXPECT_EQ(w.world_.ball().life()->value, (row.effects & kLife) ? 4 : 3);
}

TEST_P(TileDispatch, ABlockedProbeStaysBlockedAndStillAppliesTheEffect) {
  const Row& row = GetParam();
  DispatchWorld w(row);
  EXPECT_FALSE(w.Test(row, false));
  EXPECT_EQ(w.Flags(), row.flags);
  EXPECT_EQ(w.Effects(), row.effects);
}

// clang-format off
const Row kRows[] = {
    // Free codes, and codes outside 1..54 after the water and drawing bits are cleared.
    {0, S, 0, 0, true, kNoFlag, kNone},
    {8, S, 0, 0, true, kNoFlag, kNone},
    {11, S, 0, 0, true, kNoFlag, kNone},
    {12, L, -2, -2, true, kNoFlag, kNone},
    {26, S, 0, 0, true, kNoFlag, kNone},
    {26, L, -2, -2, true, kNoFlag, kNone},
    {55, S, 0, 0, true, kNoFlag, kNone},
    {63, S, 0, 0, true, kNoFlag, kNone},
    {128, S, 0, 0, true, kNoFlag, kNone},
    {257, S, 0, 0, true, kNoFlag, kNone},    // bit 8 stays: not a brick
    {-32768, S, 0, 0, true, kNoFlag, kNone},
    // Bricks: the mask decides; a corner beside the brick only raises the collision flag.
    {1, S, 0, 0, false, kNoFlag, kNone},
    {65, S, 0, 0, false, kNoFlag, kNone},     // wet
    {129, S, 0, 0, false, kNoFlag, kNone},    // drawing bit
    {193, S, 0, 0, false, kNoFlag, kNone},
    {1, S, 10, 10, true, kCollision, kNone},
    {1, S, -10, -10, true, kCollision, kNone},
    {1, S, 9, 9, false, kNoFlag, kNone},
    {1, L, -2, -2, false, kNoFlag, kNone},
    {1, L, 11, 11, true, kCollision, kNone},
    {1, L, -15, -15, true, kCollision, kNone},
    {2, S, 0, 0, false, kRubber, kNone},
    {66, S, 0, 0, false, kRubber, kNone},
    {2, S, 10, 10, true, kCollision, kNone},
    {2, L, -2, -2, false, kRubber, kNone},
    // Fixed spikes: the thin strip, edges included.
    {3, S, 0, 0, false, kNoFlag, kDeath},
    {3, S, 8, 0, false, kNoFlag, kDeath},
    {3, S, 9, 0, true, kNoFlag, kNone},
    {3, S, -8, 0, false, kNoFlag, kDeath},
    {3, S, -9, 0, true, kNoFlag, kNone},
    {3, L, -12, 0, false, kNoFlag, kDeath},
    {3, L, -13, 0, true, kNoFlag, kNone},
    {67, S, 0, 0, false, kNoFlag, kDeath},   // wet
    {5, S, 8, 0, false, kNoFlag, kDeath},
    {5, S, 9, 0, true, kNoFlag, kNone},
    {4, S, 0, 8, false, kNoFlag, kDeath},
    {4, S, 0, 9, true, kNoFlag, kNone},
    {6, S, 0, -8, false, kNoFlag, kDeath},
    {6, S, 0, -9, true, kNoFlag, kNone},
    // Revival point: no shape test.
    {7, S, 0, 0, true, kNoFlag, kRevival},
    {7, L, 30, 30, true, kNoFlag, kRevival},
    // Exit: closed or missing blocks the whole cell; open lets through, its strip ends the level.
    {9, S, 0, 0, false, kNoFlag, kNone, Exit::Closed},
    {9, S, 9, 0, false, kNoFlag, kNone, Exit::Closed},
    {9, S, 0, 0, false, kNoFlag, kNone, Exit::Absent},
    {9, S, 0, 0, true, kNoFlag, kExit, Exit::Open},
    {9, S, 8, 0, true, kNoFlag, kExit, Exit::Open},
    {9, S, 9, 0, true, kNoFlag, kNone, Exit::Open},
    {9, L, -12, 0, true, kNoFlag, kExit, Exit::Open},
    // Moving spike: its square (36..60) decides, not the cell.
    {10, S, 0, 0, false, kNoFlag, kDeath},
    {10, S, -1, 0, true, kNoFlag, kNone},
    {10, S, 0, -1, true, kNoFlag, kNone},
    {10, L, -4, -4, false, kNoFlag, kDeath},
    {10, L, -5, 0, true, kNoFlag, kNone},
    {74, S, 0, 0, false, kNoFlag, kDeath},   // wet
    // Small upright ring: passing below the rim, on the rim, beside the strip, large ball.
    {13, S, 0, 4, true, kNoFlag, kRingHere},
    {13, S, 0, 2, true, kNoFlag, kRingHere},
    {13, S, 0, 1, false, kNoFlag, kRingHere},
    {13, S, 0, -4, false, kNoFlag, kRingHere},
    {13, S, 9, 4, true, kNoFlag, kNone},
    {13, L, -2, 2, false, kNoFlag, kNone},
    {13, L, 9, 4, true, kNoFlag, kNone},
    {14, S, 0, 4, true, kNoFlag, kRingAbove},
    {14, S, 0, 8, true, kNoFlag, kRingAbove},  // the lower rim is never tested
    {14, S, 9, 4, true, kNoFlag, kNone},
    {14, L, -2, 2, false, kNoFlag, kNone},
    // Small flat ring.
    {15, S, 4, 0, true, kNoFlag, kRingHere},
    {15, S, 1, 0, false, kNoFlag, kRingHere},
    {15, S, 2, 0, true, kNoFlag, kRingHere},
    {15, S, -4, 0, false, kNoFlag, kRingHere},
    {15, S, 4, 9, true, kNoFlag, kNone},
    {15, L, 2, -2, false, kNoFlag, kNone},
    {16, S, -4, 0, true, kNoFlag, kRingLeft},
    {16, S, -1, 0, false, kNoFlag, kRingLeft},
    {16, S, 4, 0, false, kNoFlag, kRingLeft},
    {16, L, -8, -2, false, kNoFlag, kNone},
    // Small rim-only halves.
    {17, S, 0, 4, true, kNoFlag, kNone},
    {17, S, 0, -4, false, kNoFlag, kNone},
    {17, L, -2, 2, false, kNoFlag, kNone},
    {18, S, 0, 4, true, kNoFlag, kNone},
    {18, S, 0, 8, true, kNoFlag, kNone},
    {18, L, -2, 2, false, kNoFlag, kNone},
    {19, S, 4, 0, true, kNoFlag, kNone},
    {19, S, -4, 0, false, kNoFlag, kNone},
    {19, L, 2, -2, false, kNoFlag, kNone},
    {20, S, -4, 0, true, kNoFlag, kNone},
    {20, S, 4, 0, false, kNoFlag, kNone},
    {20, L, -8, -2, false, kNoFlag, kNone},
    // Large upright ring: both forms pass; the top rim sits one pixel higher than a small one's.
    {21, S, 0, 4, true, kNoFlag, kRingHere},
    {21, S, 0, 1, true, kNoFlag, kRingHere},
    {21, S, 0, 0, false, kNoFlag, kRingHere},
    {21, S, 0, -4, false, kNoFlag, kRingHere},
    {21, L, -2, 4, true, kNoFlag, kRingHere},
    {21, L, -2, -4, false, kNoFlag, kRingHere},
    {21, S, 9, 4, true, kNoFlag, kNone},
    {22, S, 0, 4, true, kNoFlag, kRingAbove},
    {22, L, -2, 2, true, kNoFlag, kRingAbove},
    {22, S, 9, 4, true, kNoFlag, kNone},
    // Large flat ring: a touched rim on the left half blocks and collects nothing.
    {23, S, 4, 0, true, kNoFlag, kRingHere},
    {23, S, 2, 0, true, kNoFlag, kRingHere},
    {23, S, 1, 0, false, kNoFlag, kNone},
    {23, S, -4, 0, false, kNoFlag, kNone},
    {23, L, 4, -2, true, kNoFlag, kRingHere},
    {23, L, -2, -2, false, kNoFlag, kNone},
    {23, S, 4, 9, true, kNoFlag, kNone},
    {24, S, -4, 0, true, kNoFlag, kRingLeft},
    {24, S, -2, 0, true, kNoFlag, kRingLeft},
    {24, S, -1, 0, false, kNoFlag, kRingLeft},
    {24, L, -8, -2, true, kNoFlag, kRingLeft},
    {24, L, -2, -2, false, kNoFlag, kRingLeft},
    // Large rim-only halves: the rim alone.
    {25, S, 0, -4, false, kNoFlag, kNone},
    {25, S, 0, 0, false, kNoFlag, kNone},
    {25, S, 0, 1, true, kNoFlag, kNone},
    {25, L, -2, -4, false, kNoFlag, kNone},
    {27, S, -4, 0, false, kNoFlag, kNone},
    {27, S, 2, 0, true, kNoFlag, kNone},
    {28, S, 4, 0, false, kNoFlag, kNone},
    {28, S, -2, 0, true, kNoFlag, kNone},
    // Life pickup: no shape test.
    {29, S, 0, 0, true, kNoFlag, kLife},
    {29, L, 30, 30, true, kNoFlag, kLife},
    // Slopes: only an overlap with the solid half counts, and it raises the collision flag.
    {30, S, 0, 0, false, kCollision, kNone},
    {30, S, 6, 6, true, kNoFlag, kNone},
    {31, S, -6, 6, true, kNoFlag, kNone},
    {31, S, 6, -6, false, kCollision, kNone},
    {32, S, 6, 6, false, kCollision, kNone},
    {32, S, -6, -6, true, kNoFlag, kNone},
    {33, S, 6, -6, true, kNoFlag, kNone},
    {33, S, -6, 6, false, kCollision, kNone},
    {94, S, 0, 0, false, kCollision, kNone},  // wet
    {30, L, -2, -2, false, kCollision, kNone},
    {34, S, 0, 0, false, kBoth, kNone},
    {34, S, 6, 6, true, kNoFlag, kNone},
    {35, S, 6, -6, false, kBoth, kNone},
    {36, S, 6, 6, false, kBoth, kNone},
    {37, S, -6, 6, false, kBoth, kNone},
    {37, S, 6, -6, true, kNoFlag, kNone},
    // Bonus blocks and deflators: the whole cell, without the mask.
    {38, S, 0, 0, false, kNoFlag, kSpeed},
    {38, L, 30, 30, false, kNoFlag, kSpeed},
    {39, L, -2, -2, false, kNoFlag, kShrink},
    {40, L, 11, 11, false, kNoFlag, kShrink},
    {41, L, -2, -2, false, kNoFlag, kShrink},
    {42, L, -2, -2, false, kNoFlag, kShrink},
    {39, S, 0, 0, false, kNoFlag, kNone},
    {42, S, 10, 10, false, kNoFlag, kNone},
    // Inflators: the thin strip; only a small ball asks to grow.
    {43, S, 0, 0, false, kNoFlag, kGrow},
    {43, S, 8, 0, false, kNoFlag, kGrow},
    {43, S, 9, 0, true, kNoFlag, kNone},
    {43, L, -2, -2, false, kNoFlag, kNone},
    {44, S, 0, 8, false, kNoFlag, kGrow},
    {44, S, 0, 9, true, kNoFlag, kNone},
    {45, S, -8, 0, false, kNoFlag, kGrow},
    {45, S, -9, 0, true, kNoFlag, kNone},
    {46, S, 0, -8, false, kNoFlag, kGrow},
    {46, S, 0, -9, true, kNoFlag, kNone},
    {47, S, 0, 0, false, kNoFlag, kGravity},
    {48, L, -2, -2, false, kNoFlag, kGravity},
    {49, S, 0, 0, false, kNoFlag, kGravity},
    {50, S, 10, 10, false, kNoFlag, kGravity},
    {51, S, 0, 0, false, kNoFlag, kJump},
    {52, S, 0, 0, false, kNoFlag, kJump},
    {53, L, -2, -2, false, kNoFlag, kJump},
    {54, S, 10, 10, false, kNoFlag, kJump},
    {118, S, 0, 0, false, kNoFlag, kJump},   // wet jump block
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(EveryCode, TileDispatch, testing::ValuesIn(kRows));

}  // namespace
}  // namespace kolo
