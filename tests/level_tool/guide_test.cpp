// The search's guides: plain distance through free cells, the climb model, and the script
// the solver writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/climb_distance.hpp"
#include "common/distance_field.hpp"
#include "level_drawing.hpp"
#include "solve/held_move.hpp"

namespace kolo::test {
namespace {

using level::Cell;
using level::ClimbDistance;
using level::DistanceField;
using level::HeldMove;

// A floor with a shelf: its top (row 2) is seven cells above the floor's top (row 9) on
// the left, reachable on the right by a stair of two-cell steps. The target is at (3, 1).
LevelData ShelfLevel() {
  return DrawLevel({"################", "#..............#", "#.......#......#", "#########......#",
                    "#..............#", "#..........##..#", "#..............#", "#.............##",
                    "#..............#", "#...........####", "################"},
                   1, 9, 0);
}

TEST(LevelGuides, PlainDistanceGoesThroughFreeCellsOnly) {
  const LevelData level = ShelfLevel();
  const std::vector<uint8_t> free = DistanceField::FreeCells(level);
  EXPECT_EQ(free[static_cast<size_t>(level.GetIndexOf(0, 0))], 0);  // brick
  EXPECT_EQ(free[static_cast<size_t>(level.GetIndexOf(1, 1))], 1);
  const DistanceField field(level, free, {Cell{3, 1}});
  EXPECT_EQ(field.At({3, 1}), 0);
  EXPECT_EQ(field.At({5, 1}), 2);
  // From below the shelf the only way round is past its right end at column 9.
  EXPECT_EQ(field.At({3, 4}), 6 + 3 + 6);
  EXPECT_EQ(field.At({0, 0}), DistanceField::kFar);   // inside a brick
  EXPECT_EQ(field.At({-1, 4}), DistanceField::kFar);  // outside the map
}

TEST(LevelGuides, ClimbModelGoesUpOnlyAsFarAsAJump) {
  const LevelData level = ShelfLevel();
  const std::vector<uint8_t> free = DistanceField::FreeCells(level);
  const Cell target{3, 1};
  const DistanceField plain(level, free, {target});
  // Five cells of climb: no single jump from the floor (row 8, standing on row 9) gets
  // past the shelf's edge at row 3, but the stairs on the right do.
  const ClimbDistance small(level, free, 5);
  const std::vector<int> field = small.Field({target});
  const int fromFloor = small.At(field, {3, 8}, true);
  EXPECT_LT(fromFloor, ClimbDistance::kFar);
  EXPECT_GT(fromFloor, plain.At({3, 8}));  // the detour by the stairs is longer
  // With one cell of climb the steps of two cells are too high: no way at all.
  const ClimbDistance tiny(level, free, 1);
  EXPECT_EQ(tiny.At(tiny.Field({target}), {3, 8}, true), ClimbDistance::kFar);
  // Falling up (the gravity bonus), the shelf's underside is where the ball stands: the
  // ceiling of the lower room at row 4 is reached from the floor at once, climbing down
  // is what is limited.
  const ClimbDistance upward(level, free, 5, true);
  const std::vector<int> ceiling = upward.Field({Cell{3, 4}});
  EXPECT_EQ(upward.At(ceiling, {3, 8}, false), 4);
}

TEST(LevelGuides, ScriptMergesEqualNeighboursAndSkipsEmptyMoves) {
  const std::vector<HeldMove> moves = {{false, false, true, 4},   {false, false, true, 10},
                                       {true, false, true, 0},    {true, true, false, 6},
                                       {false, false, false, 20}, {true, false, false, 1}};
  EXPECT_EQ(level::FormatScript(moves, "made for a test"),
            "# made for a test\nR 14\nUL 6\n. 20\nU 1\n");
  EXPECT_EQ(level::FormatScript({}, ""), "");
}

}  // namespace
}  // namespace kolo::test
