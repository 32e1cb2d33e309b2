/*
 * Checks what setting up a level creates from its record. A test edits the fixture's level, calls
 * Run, and looks at the resulting entities: the ball, one entity for each cell whose code makes
 * one, the moving spikes and a single exit. Cell codes are compared after the flag bits 64 and 128
 * are removed, and positions are cells times 12 pixels. The order of creation is part of what is
 * checked, and so is the numbering of the spikes, which setup writes into the level's own records.
 */
#include "level/kolo_game_setup_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "setup_fixture.hpp"

namespace kolo::setup_test {
namespace {

TEST_F(SetupFixture, SetsLevelAndTheRecordItselfAsMapAndNothingElseContextWide) {
  Run();
  EXPECT_EQ(game().level()->value, 4);
  // The map component points at the level record itself, so the record has to outlive the
  // context's use of it.
  EXPECT_EQ(game().map()->levelData, &level);
  EXPECT_FALSE(game().hasGravity());
}

// Position 12, 12 is the pixel corner of cell (1, 1). The components asserted absent below are
// those that a restored snapshot or later play adds, so absence and a value of 0 are different
// states.
TEST_F(SetupFixture, CreatesTheBallAtTheStartCellWithItsStartComponents) {
  Run();
  GameEntity* ball = Ball();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->asset()->assetName, "Ball");
  EXPECT_TRUE(ball->hasView());
  EXPECT_EQ(ball->position()->x, 12);
  EXPECT_EQ(ball->position()->y, 12);
  EXPECT_EQ(ball->life()->value, 3);
  EXPECT_EQ(ball->ball()->value, BallForm::SmallBall);
  EXPECT_FLOAT_EQ(ball->mass()->value, 1.0f);
  EXPECT_EQ(ball->mass()->maxGravityVelocity, 0);
  EXPECT_EQ(ball->mass()->gravityAccel, 0);
  EXPECT_EQ(ball->player()->value, 0);
  EXPECT_TRUE(ball->isLocalPlayer());
  EXPECT_EQ(ball->score()->value, 0);  // no saved game
  EXPECT_FALSE(ball->hasVelocity());
  EXPECT_FALSE(ball->hasRingCollected());
  EXPECT_FALSE(ball->hasGravityBonusTime());
  EXPECT_FALSE(ball->hasJumpBonusTime());
  EXPECT_FALSE(ball->hasSpeedBonusTime());
  EXPECT_FALSE(ball->hasRevivalData());
}

// A start size and the ball form it must give.
struct SizeCase {
  int size;
  BallForm form;
};

class StartBallSize : public SetupFixture, public ::testing::WithParamInterface<SizeCase> {};

// Sizes other than 16 are not errors: 15, 17, 0 and even -16 all start the small ball.
TEST_P(StartBallSize, OnlySixteenStartsTheLargeBall) {
  level.mStartBallSize = GetParam().size;
  Run();
  EXPECT_EQ(Ball()->ball()->value, GetParam().form);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, StartBallSize,
    ::testing::Values(SizeCase{16, BallForm::LargeBall}, SizeCase{12, BallForm::SmallBall},
                      SizeCase{0, BallForm::SmallBall}, SizeCase{15, BallForm::SmallBall},
                      SizeCase{17, BallForm::SmallBall}, SizeCase{-16, BallForm::SmallBall}));

// ---- Exit -----------------------------------------------------------------------------

struct ExitCase {
  const char* name;
  // The cells that receive the exit code, as column and row.
  std::vector<std::pair<int, int>> cells;
  int code;
  // The expected place of the exit: the smallest column and the smallest row, each taken on its
  // own.
  int col, row;
};

class ExitCells : public SetupFixture, public ::testing::WithParamInterface<ExitCase> {};

// The minimum is taken separately per axis, so the exit may stand on a cell that has no exit code.
// In TwoApart, cells (7, 2) and (4, 9) give column 4 and row 2, which is grid id 4 + 2 * 10 = 24.
TEST_P(ExitCells, GiveOneClosedExitAtTheSmallestColumnAndRow) {
  // Clears the fixture's own exit cell, so that the cells of the case are the only ones with an
  // exit code.
  Set(9, 11, 0);
  for (const auto& [c, r] : GetParam().cells)
    Set(c, r, GetParam().code);
  Run();
  GameEntity* exit = Exit();
  ASSERT_NE(exit, nullptr);
  const int col = GetParam().col;
  const int row = GetParam().row;
  EXPECT_EQ(exit->asset()->assetName, "ExitPoint");
  EXPECT_FALSE(exit->exitPoint()->isOpen);
  EXPECT_TRUE(exit->hasView());
  EXPECT_EQ(exit->position()->x, col * 12);
  EXPECT_EQ(exit->position()->y, row * 12);
  EXPECT_EQ(exit->gridId()->value, col + row * kWidth);
  // The exit must also be found through the grid id lookup, not only by its component.
  EXPECT_EQ(GetEntityWithGridId(game(), col + row * kWidth), exit);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ExitCells,
    ::testing::Values(ExitCase{"Square", {{5, 3}, {6, 3}, {5, 4}, {6, 4}}, 9, 5, 3},
                      ExitCase{"TwoApart", {{7, 2}, {4, 9}}, 9, 4, 2},
                      ExitCase{"Single", {{0, 0}}, 9, 0, 0},
                      ExitCase{"Wet", {{3, 8}, {3, 9}}, 64 + 9, 3, 8},
                      ExitCase{"DirtyWet", {{8, 1}}, 128 + 64 + 9, 8, 1}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SetupFixture, SquareExitSitsAtPixelSixtyThirtySix) {
  Set(9, 11, 0);
  for (const auto& [c, r] : {std::pair{5, 3}, {6, 3}, {5, 4}, {6, 4}})
    Set(c, r, 9);
  Run();
  ASSERT_NE(Exit(), nullptr);
  EXPECT_EQ(Exit()->position()->x, 60);
  EXPECT_EQ(Exit()->position()->y, 36);
  // Four cells with the exit code still make one entity.
  EXPECT_EQ(All(GameMatcher::ExitPoint()).size(), 1u);
}

TEST_F(SetupFixture, ARecordWithoutExitCellsGetsNoExitEntity) {
  // With its only exit cell cleared the level has none, and setup must finish without an exit
  // instead of failing.
  Set(9, 11, 0);
  Run();
  EXPECT_EQ(Exit(), nullptr);
  EXPECT_NE(Ball(), nullptr);
}

TEST_F(SetupFixture, ExitCodeWithAHighBitIsNoExit) {
  Set(9, 11, 256 + 9);
  Set(2, 2, 9);
  Run();
  ASSERT_NE(Exit(), nullptr);
  EXPECT_EQ(Exit()->gridId()->value, 2 + 2 * kWidth);
}

// ---- What each code creates -----------------------------------------------------------

struct CodeCase {
  // The raw cell value, flags included. 64 + 13 makes the same ring as 13, while 256 + 13 keeps
  // its extra bit after the flags are removed and so matches no known code.
  int code;
  const char* asset;  ///< nullptr: the cell creates nothing
};

// Gives GoogleTest a readable name for the code in failure messages.
std::ostream& operator<<(std::ostream& os, const CodeCase& c) {
  return os << "code " << c.code;
}

class CellCode : public SetupFixture, public ::testing::WithParamInterface<CodeCase> {};

// One cell, (3, 5), gets the code, so its entity must be at pixel 36, 60 with grid id 3 + 5 * 10 =
// 53. Code 10 makes nothing here because spikes come from the level's spike records, not from
// cells.
TEST_P(CellCode, CreatesItsEntityWhateverTheWaterAndDirtyFlags) {
  Set(3, 5, GetParam().code);
  Run();
  std::vector<GameEntity*> made = CellEntities();
  // The fixture's exit is a cell entity as well and has to be taken out before counting.
  made.erase(std::remove(made.begin(), made.end(), Exit()), made.end());
  if (GetParam().asset == nullptr) {
    EXPECT_TRUE(made.empty());
    return;
  }
  // Must stop the test on failure, since the first element is read next.
  ASSERT_EQ(made.size(), 1u);
  GameEntity* e = made[0];
  const std::string asset = GetParam().asset;
  EXPECT_EQ(e->asset()->assetName, asset);
  EXPECT_TRUE(e->hasView());
  EXPECT_EQ(e->position()->x, 36);
  EXPECT_EQ(e->position()->y, 60);
  EXPECT_EQ(e->gridId()->value, 3 + 5 * kWidth);
  EXPECT_EQ(GetEntityWithGridId(game(), 3 + 5 * kWidth), e);
  if (asset == "RevivalPoint") {
    ASSERT_TRUE(e->hasRevivalPoint());
    EXPECT_FALSE(e->revivalPoint()->collected);
  } else if (asset == "LifePickup") {
    ASSERT_TRUE(e->hasLifePickup());
    EXPECT_FALSE(e->lifePickup()->collected);
  } else {
    ASSERT_TRUE(e->hasRing());
    EXPECT_FALSE(e->ring()->collected);
  }
  EXPECT_FALSE(e->isMute());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CellCode,
    ::testing::Values(CodeCase{7, "RevivalPoint"}, CodeCase{13, "Rings/Ring_33"},
                      CodeCase{15, "Rings/Ring_17"}, CodeCase{21, "Rings/Ring_29"},
                      CodeCase{23, "Rings/Ring_13"}, CodeCase{29, "LifePickup"},
                      CodeCase{64 + 13, "Rings/Ring_33"}, CodeCase{128 + 29, "LifePickup"},
                      CodeCase{192 + 7, "RevivalPoint"}, CodeCase{64 + 23, "Rings/Ring_13"},
                      CodeCase{14, nullptr}, CodeCase{16, nullptr}, CodeCase{22, nullptr},
                      CodeCase{24, nullptr}, CodeCase{17, nullptr}, CodeCase{18, nullptr},
                      CodeCase{19, nullptr}, CodeCase{20, nullptr}, CodeCase{25, nullptr},
                      CodeCase{26, nullptr}, CodeCase{27, nullptr}, CodeCase{28, nullptr},
                      CodeCase{8, nullptr}, CodeCase{10, nullptr}, CodeCase{1, nullptr},
                      CodeCase{256 + 13, nullptr}, CodeCase{-32768 + 29, nullptr}));

// ---- Creation order -------------------------------------------------------------------

TEST_F(SetupFixture, RingsAreCreatedColumnByColumnTopToBottom) {
  // The cells are set out of order on purpose: the order of creation must come from the scan of
  // the map, not from the order of writing.
  Set(0, 3, 13);
  Set(0, 1, 13);
  Set(1, 0, 15);
  Run();
  const auto rings = All(GameMatcher::Ring());
  ASSERT_EQ(rings.size(), 3u);
  // Column 0 comes first, with row 1 before row 3, and then column 1, although its ring is in row
  // 0.
  const std::pair<int, int> expected[] = {{0, 12}, {0, 36}, {12, 0}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(rings[k]->position()->x, expected[k].first) << k;
    EXPECT_EQ(rings[k]->position()->y, expected[k].second) << k;
  }
}

// Maps of random codes, flags and high bits among them, of a size that is and one that is
// not a multiple of four cells: the cell entities are the cells whose base code makes
// one, made column by column, top to bottom, and the exit stands at the smallest column
// and row of the code-9 cells.
TEST_F(SetupFixture, CellEntitiesOfRandomMapsComeInColumnOrder) {
  const int codes[] = {0,  0,  0,  1,  1,       2,        30,       7,           13, 15,
                       21, 23, 29, 14, 64 | 13, 128 | 29, 256 + 13, -32768 + 29, 16};
  // The fixed seed gives the same maps on every run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (const auto& [width, height] : {std::pair{10, 12}, std::pair{7, 5}, std::pair{3, 1}}) {
    level.mTileMapWidth = width;
    level.mTileMapHeight = height;
    // The fixture's start cell (1, 1) would lie outside the 3 x 1 map, so the ball starts at (0,
    // 0), which all three sizes have.
    level.mStartCol = 0;
    level.mStartRow = 0;
    for (int round = 0; round < 20; ++round) {
      // Resizes the map to the new width and height; the random codes then overwrite the zeros.
      level.tileMap.assign(static_cast<std::size_t>(width * height), 0);
      for (int16_t& code : level.tileMap)
        code = static_cast<int16_t>(codes[random() % std::size(codes)]);
      // One exit cell (with the water flag half the time): a second entity on a cell
      // with a grid id would be a level the reader refuses.
      level.tileMap[random() % level.tileMap.size()] =
          static_cast<int16_t>(9 | (random() % 2) * 64);
      std::vector<int> expected;
      // Starting one past the last column and row lets the first exit cell found replace both
      // values.
      int exitCol = width;
      int exitRow = height;
      // Columns form the outer loop and rows the inner one, which is the creation order being
      // tested, although the map is stored row by row.
      for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
          // Only the two flags are removed. The 16-bit code widens to int with its sign, so -32768
          // + 29 stays negative and equals none of the codes below.
          const int base = level.tileMap[static_cast<std::size_t>(i + j * width)] & ~(64 | 128);
          if (base == 9) {
            exitCol = std::min(exitCol, i);
            exitRow = std::min(exitRow, j);
          }
          if (base == 7 || base == 13 || base == 15 || base == 21 || base == 23 || base == 29)
            expected.push_back(i + j * width);
        }
      }
      Run();
      // The exit is left out because it is created after the other cell entities and has its own
      // check.
      std::vector<int> made;
      for (GameEntity* e : CellEntities())
        if (!e->hasExitPoint()) made.push_back(e->gridId()->value);
      EXPECT_EQ(made, expected) << width << " x " << height << ", round " << round;
      ASSERT_NE(Exit(), nullptr);
      // Grid ids use the width of the current map, not the fixture's kWidth.
      EXPECT_EQ(Exit()->gridId()->value, exitCol + exitRow * width);
    }
  }
}

TEST_F(SetupFixture, BallThenCellEntitiesThenSpikesThenTheExit) {
  // Written in an order unlike the expected one. By column the cells are (2, 7), (3, 3) and (4,
  // 0), which gives revival point, ring and life pickup.
  Set(4, 0, 29);
  Set(2, 7, 7);
  Set(3, 3, 21);
  for (int c = 5; c < 7; ++c) {
    for (int r = 5; r < 7; ++r)
      Set(c, r, 10);
  }
  // The spike covers columns 5 to 6 and rows 5 to 6, the cells filled above; the 7s are one past
  // its end.
  level.MoveSpikes = {MoveSpikeData{0, 5, 5, 7, 7, 1, 1, 0, 0}};
  Run();
  const auto kinds = All(GameMatcher::Asset());
  std::vector<std::string> order;
  for (GameEntity* e : kinds)
    order.push_back(e->asset()->assetName);
  const std::vector<std::string> expected = {"Ball",       "RevivalPoint", "Rings/Ring_29",
                                             "LifePickup", "MoveSpike",    "ExitPoint"};
  EXPECT_EQ(order, expected);
  // The unique level and map come before all of them.
  EXPECT_LT(game().mapEntity()->creationIndex(), kinds.front()->creationIndex());
  // The level entity must be older than the map entity, which in turn is older than the ball, the
  // first of the entities with an asset.
  EXPECT_LT(game().levelEntity()->creationIndex(), game().mapEntity()->creationIndex());
}

// ---- Spikes ---------------------------------------------------------------------------

TEST_F(SpikeFixture, AreNumberedFromOneInArrayOrderAndHoldTheLevelsOwnRecords) {
  // The ids are written into the level that the caller passed in, so setup changes its input. The
  // entities then point at those same records, and the vector must not be resized while they are
  // in use.
  Run();
  EXPECT_EQ(level.MoveSpikes[0].id, 1);
  EXPECT_EQ(level.MoveSpikes[1].id, 2);
  EXPECT_EQ(level.MoveSpikes[2].id, 3);
  const auto records = SpikeRecords();
  ASSERT_EQ(records.size(), 3u);
  for (size_t k = 0; k < 3; ++k)
    EXPECT_EQ(records[k], &level.MoveSpikes[k]) << k;
  for (GameEntity* e : All(GameMatcher::MoveSpike())) {
    EXPECT_EQ(e->asset()->assetName, "MoveSpike");
    EXPECT_TRUE(e->hasView());
    // Spikes get no position component, so code that goes through positioned entities will not
    // meet them; their place is in the record.
    EXPECT_FALSE(e->hasPosition());
  }
}

TEST_F(SpikeFixture, NoRecordsNoSpikes) {
  // Must run before setup, which reads the records once to create the spikes.
  level.MoveSpikes.clear();
  Run();
  EXPECT_TRUE(SpikeRecords().empty());
}

// ---- Wiring errors --------------------------------------------------------------------

TEST(KoloGameSetupSystemWiring, NeedsALevelRecord) {
  Contexts contexts;
  // Building the configs and the system with null pointers is accepted; the missing level is
  // reported only by Initialize, as a logic_error.
  GameConfigs configs(nullptr, nullptr);
  KoloGameSetupSystem system(contexts, configs);
  EXPECT_THROW(system.Initialize(), std::logic_error);
}

}  // namespace
}  // namespace kolo::setup_test
