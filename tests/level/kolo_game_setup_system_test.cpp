#include "level/kolo_game_setup_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "world/contexts.hpp"
#include "world/game_matcher.hpp"
#include "world/services.hpp"

namespace kolo {
namespace {

constexpr int kWidth = 10;
constexpr int kHeight = 12;

/// An empty 10 x 12 map with the exit at (9, 11) and the start at (1, 1); the set-up runs
/// on a context of its own, with or without a saved game.
class SetupFixture : public ::testing::Test {
 protected:
  SetupFixture() {
    level.level = 4;
    level.mStartCol = 1;
    level.mStartRow = 1;
    level.mStartBallSize = 12;
    level.mTileMapWidth = kWidth;
    level.mTileMapHeight = kHeight;
    level.tileMap.assign(kWidth * kHeight, 0);
    Set(9, 11, 9);
  }

  void Set(int col, int row, int code) {
    level.tileMap[col + row * kWidth] = static_cast<int16_t>(code);
  }

  void Run() {
    contexts = std::make_unique<Contexts>();
    configs = std::make_unique<GameConfigs>(&level, save ? &*save : nullptr);
    configService = std::make_unique<ConfigService>(*configs);
    provider.ConfigService(configService.get());
    KoloGameSetupSystem system(*contexts, provider);
    system.Initialize();
  }

  GameContext& game() { return contexts->game(); }

  /// Members of the matcher's group, in creation order.
  std::vector<GameEntity*> All(const ecs::Matcher& matcher) {
    std::vector<GameEntity*> entities;
    game().GetGroup(matcher).GetEntities(entities);
    std::sort(entities.begin(), entities.end(),
              [](GameEntity* a, GameEntity* b) { return a->creationIndex() < b->creationIndex(); });
    return entities;
  }

  GameEntity* Ball() {
    const auto balls = All(GameMatcher::Ball());
    return balls.size() == 1 ? balls[0] : nullptr;
  }

  GameEntity* Exit() {
    const auto exits = All(GameMatcher::ExitPoint());
    return exits.size() == 1 ? exits[0] : nullptr;
  }

  /// Every entity that has a grid id (rings, revival points, life pickups, the exit).
  std::vector<GameEntity*> CellEntities() { return All(GameMatcher::GridId()); }

  LevelData level;
  std::optional<KoloSaveData> save;
  std::unique_ptr<Contexts> contexts;
  std::unique_ptr<GameConfigs> configs;
  std::unique_ptr<ConfigService> configService;
  ServiceProvider provider;
};

TEST_F(SetupFixture, SetsLevelAndTheRecordItselfAsMapAndNothingElseContextWide) {
  Run();
  EXPECT_EQ(game().level()->value, 4);
  EXPECT_EQ(game().map()->levelData, &level);
  EXPECT_FALSE(game().hasGravity());
}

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

struct SizeCase {
  int size;
  BallForm form;
};

class StartBallSize : public SetupFixture, public ::testing::WithParamInterface<SizeCase> {};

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
  std::vector<std::pair<int, int>> cells;
  int code;
  int col, row;
};

class ExitCells : public SetupFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCells, GiveOneClosedExitAtTheSmallestColumnAndRow) {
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
  EXPECT_EQ(GetEntityWithGridId(game(), col + row * kWidth), exit);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ExitCells,
    ::testing::Values(ExitCase{"Square", {{5, 3}, {6, 3}, {5, 4}, {6, 4}}, 9, 5, 3},
                      ExitCase{"TwoApart", {{7, 2}, {4, 9}}, 9, 4, 2},
                      ExitCase{"Single", {{0, 0}}, 9, 0, 0},
                      ExitCase{"Wet", {{3, 8}, {3, 9}}, 64 + 9, 3, 8},
                      ExitCase{"DirtyWet", {{8, 1}}, 128 + 64 + 9, 8, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupFixture, SquareExitSitsAtPixelSixtyThirtySix) {
  Set(9, 11, 0);
  for (const auto& [c, r] : {std::pair{5, 3}, {6, 3}, {5, 4}, {6, 4}})
    Set(c, r, 9);
  Run();
  ASSERT_NE(Exit(), nullptr);
  EXPECT_EQ(Exit()->position()->x, 60);
  EXPECT_EQ(Exit()->position()->y, 36);
  EXPECT_EQ(All(GameMatcher::ExitPoint()).size(), 1u);
}

TEST_F(SetupFixture, ARecordWithoutExitCellsGetsNoExitEntity) {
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
  int code;
  const char* asset;  ///< nullptr: the cell creates nothing
};

std::ostream& operator<<(std::ostream& os, const CodeCase& c) {
  return os << "code " << c.code;
}

class CellCode : public SetupFixture, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CellCode, CreatesItsEntityWhateverTheWaterAndDirtyFlags) {
  Set(3, 5, GetParam().code);
  Run();
  std::vector<GameEntity*> made = CellEntities();
  made.erase(std::remove(made.begin(), made.end(), Exit()), made.end());
  if (GetParam().asset == nullptr) {
    EXPECT_TRUE(made.empty());
    return;
  }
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
  Set(0, 3, 13);
  Set(0, 1, 13);
  Set(1, 0, 15);
  Run();
  const auto rings = All(GameMatcher::Ring());
  ASSERT_EQ(rings.size(), 3u);
  const std::pair<int, int> expected[] = {{0, 12}, {0, 36}, {12, 0}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(rings[k]->position()->x, expected[k].first) << k;
    EXPECT_EQ(rings[k]->position()->y, expected[k].second) << k;
  }
}

TEST_F(SetupFixture, BallThenCellEntitiesThenSpikesThenTheExit) {
  Set(4, 0, 29);
  Set(2, 7, 7);
  Set(3, 3, 21);
  for (int c = 5; c < 7; ++c) {
    for (int r = 5; r < 7; ++r)
      Set(c, r, 10);
  }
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
  EXPECT_LT(game().levelEntity()->creationIndex(), game().mapEntity()->creationIndex());
}

// ---- Spikes ---------------------------------------------------------------------------

class SpikeFixture : public SetupFixture {
 protected:
  /// Three 2 x 2 rectangles side by side in rows 8..9, stored with ids 0, 7 and 7.
  SpikeFixture() {
    for (int k = 0; k < 3; ++k) {
      for (int c = 2 * k; c < 2 * k + 2; ++c) {
        Set(c, 8, 10);
        Set(c, 9, 10);
      }
      const auto x = static_cast<int16_t>(2 * k);
      level.MoveSpikes.push_back(
          MoveSpikeData{k == 0 ? 0 : 7, x, 8, static_cast<int16_t>(x + 2), 10, 1, 0, 0, 0});
    }
  }

  /// The spike entities in creation order, and the record each holds.
  std::vector<MoveSpikeData*> SpikeRecords() {
    std::vector<MoveSpikeData*> records;
    for (GameEntity* e : All(GameMatcher::MoveSpike()))
      records.push_back(e->moveSpike()->data);
    return records;
  }
};

TEST_F(SpikeFixture, AreNumberedFromOneInArrayOrderAndHoldTheLevelsOwnRecords) {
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
    EXPECT_FALSE(e->hasPosition());
  }
}

TEST_F(SpikeFixture, NoRecordsNoSpikes) {
  level.MoveSpikes.clear();
  Run();
  EXPECT_TRUE(SpikeRecords().empty());
}

TEST_F(SpikeFixture, SavedStatesReplaceOnlyTheSpikesWithTheirId) {
  GameSaveData data;
  data.valid = true;
  data.ballPositionX = 24;
  data.ballPositionY = 24;
  data.moveSpikeDatas = std::vector<MoveSpikeData>{
      {5, 0, 8, 2, 10, -1, 0, 0, 0}, {2, 2, 8, 4, 10, -1, 0, 0, 0}, {2, 2, 8, 4, 10, 1, 0, 0, 0}};
  save = KoloSaveData{4, 0, data};
  Run();
  const auto records = SpikeRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], &level.MoveSpikes[0]);
  EXPECT_EQ(records[1], &(*save->data->moveSpikeDatas)[1]);  // the first state with id 2
  EXPECT_EQ(records[2], &level.MoveSpikes[2]);
}

// ---- Carried score and snapshots ------------------------------------------------------

TEST_F(SetupFixture, InvalidSnapshotStartsAfreshWithTheRecordsScore) {
  GameSaveData data;
  data.valid = false;
  data.score = 777;
  data.life = 1;
  data.ballPositionX = 50;
  save = KoloSaveData{4, 12500, data};
  Run();
  EXPECT_EQ(Ball()->score()->value, 12500);
  EXPECT_EQ(Ball()->life()->value, 3);
  EXPECT_EQ(Ball()->position()->x, 12);
  EXPECT_FALSE(Ball()->hasVelocity());
}

TEST_F(SetupFixture, SaveWithoutSnapshotCarriesItsScore) {
  save = KoloSaveData{4, 900, std::nullopt};
  Run();
  EXPECT_EQ(Ball()->score()->value, 900);
  EXPECT_FALSE(Ball()->hasRingCollected());
}

/// A snapshot that sets every restored value to something other than the start values.
GameSaveData FullSnapshot() {
  GameSaveData d;
  d.valid = true;
  d.ballForm = BallForm::LargeBall;
  d.life = 2;
  d.score = 4321;
  d.ballPositionX = 50;
  d.ballPositionY = 70;
  d.ballSpeedX = -13;
  d.ballSpeedY = 21;
  d.gravityBonusRemain = 0;
  d.jumpBonusRemain = 120;
  d.speedBonusRemain = 5;
  d.collectedRing = 1;
  d.hasRespawnData = true;
  d.checkpointRespawnCellX = 2;
  d.checkpointRespawnCellY = 3;
  d.checkPointRespawnBallForm = BallForm::LargeBall;
  return d;
}

TEST_F(SetupFixture, SnapshotRestoresTheBall) {
  save = KoloSaveData{4, 99, FullSnapshot()};
  Run();
  GameEntity* ball = Ball();
  EXPECT_EQ(ball->ball()->value, BallForm::LargeBall);
  EXPECT_EQ(ball->life()->value, 2);
  EXPECT_EQ(ball->score()->value, 4321);  // the snapshot's, not the record's 99
  EXPECT_EQ(ball->position()->x, 50);
  EXPECT_EQ(ball->position()->y, 70);
  EXPECT_EQ(ball->velocity()->x, -13);
  EXPECT_EQ(ball->velocity()->y, 21);
  ASSERT_TRUE(ball->hasGravityBonusTime());  // set even when 0
  EXPECT_EQ(ball->gravityBonusTime()->remain, 0);
  EXPECT_EQ(ball->jumpBonusTime()->remain, 120);
  EXPECT_EQ(ball->speedBonusTime()->remain, 5);
  EXPECT_EQ(ball->ringCollected()->value, 1);
  ASSERT_TRUE(ball->hasRevivalData());
  EXPECT_EQ(ball->revivalData()->respawnCellX, 2);
  EXPECT_EQ(ball->revivalData()->respawnCellY, 3);
  EXPECT_EQ(ball->revivalData()->respawnBallForm, BallForm::LargeBall);
  EXPECT_FLOAT_EQ(ball->mass()->value, 1.0f);  // not restored
}

TEST_F(SetupFixture, SnapshotWithoutRevivalDataGivesNone) {
  GameSaveData d = FullSnapshot();
  d.hasRespawnData = false;
  save = KoloSaveData{4, 0, d};
  Run();
  EXPECT_FALSE(Ball()->hasRevivalData());
  EXPECT_EQ(Ball()->score()->value, 4321);
}

TEST_F(SetupFixture, SnapshotListsMarkCollectedAndMuteOnlyTheirKind) {
  Set(1, 2, 13);  // ring, grid id 21
  Set(2, 2, 13);  // ring, grid id 22
  Set(3, 2, 29);  // life pickup, grid id 23
  Set(4, 2, 7);   // revival point, grid id 24
  GameSaveData d = FullSnapshot();
  d.ringCollecteds = std::vector<int>{22, 23, 999};  // 23 is a life pickup: not a ring
  d.lifeCollecteds = std::vector<int>{23};
  d.checkPointCollecteds = std::vector<int>{21};  // a ring's id: matches no revival point
  save = KoloSaveData{4, 0, d};
  Run();
  auto at = [&](int id) { return GetEntityWithGridId(game(), id); };
  EXPECT_FALSE(at(21)->ring()->collected);
  EXPECT_FALSE(at(21)->isMute());
  EXPECT_TRUE(at(22)->ring()->collected);
  EXPECT_TRUE(at(22)->isMute());
  EXPECT_TRUE(at(23)->lifePickup()->collected);
  EXPECT_TRUE(at(23)->isMute());
  EXPECT_FALSE(at(24)->revivalPoint()->collected);
  EXPECT_FALSE(at(24)->isMute());
}

TEST_F(SetupFixture, AbsentListsLeaveEverythingUncollected) {
  Set(1, 2, 13);
  Set(4, 2, 7);
  save = KoloSaveData{4, 0, FullSnapshot()};
  Run();
  for (GameEntity* e : CellEntities())
    EXPECT_FALSE(e->isMute());
  EXPECT_FALSE(GetEntityWithGridId(game(), 21)->ring()->collected);
}

// ---- Snapshots the rules cannot run from ----------------------------------------------

struct SnapshotCase {
  const char* name;
  void (*mutate)(GameSaveData&);
  bool usable;
};

std::ostream& operator<<(std::ostream& os, const SnapshotCase& c) { return os << c.name; }

class SnapshotUse : public SetupFixture, public ::testing::WithParamInterface<SnapshotCase> {};

TEST_P(SnapshotUse, IsRestoredOnlyWhenTheRulesCanRunFromIt) {
  GameSaveData d = FullSnapshot();
  GetParam().mutate(d);
  EXPECT_EQ(KoloGameSetupSystem::IsUsableSnapshot(d, level), GetParam().usable);
  save = KoloSaveData{4, 12500, d};
  Run();
  if (GetParam().usable) {
    EXPECT_EQ(Ball()->score()->value, 4321);
    EXPECT_TRUE(Ball()->hasVelocity());
  } else {
    EXPECT_EQ(Ball()->score()->value, 12500);
    EXPECT_EQ(Ball()->life()->value, 3);
    EXPECT_EQ(Ball()->position()->x, 12);
    EXPECT_EQ(Ball()->position()->y, 12);
    EXPECT_EQ(Ball()->ball()->value, BallForm::SmallBall);
    EXPECT_FALSE(Ball()->hasVelocity());
    EXPECT_FALSE(Ball()->hasRevivalData());
  }
}

// The map is 10 x 12 cells: x runs 0..119 and y 0..143.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotUse,
    ::testing::Values(
        SnapshotCase{"Full", [](GameSaveData&) {}, true},
        SnapshotCase{"BallFormTwo", [](GameSaveData& d) { d.ballForm = BallForm{2}; }, false},
        SnapshotCase{"BallFormNegative", [](GameSaveData& d) { d.ballForm = BallForm{-1}; }, false},
        SnapshotCase{"RespawnFormTwo",
                     [](GameSaveData& d) { d.checkPointRespawnBallForm = BallForm{2}; }, false},
        SnapshotCase{"RespawnFormIgnoredWithoutRespawnData",
                     [](GameSaveData& d) {
                       d.hasRespawnData = false;
                       d.checkPointRespawnBallForm = BallForm{7};
                       d.checkpointRespawnCellX = -100;
                     },
                     true},
        // Centre column (x + 6) / 12 and (x + 8) / 12, truncated toward zero.
        SnapshotCase{"LeftmostPixelThatTruncatesToColumnZero",
                     [](GameSaveData& d) { d.ballPositionX = -17; }, true},
        SnapshotCase{"CentreLeftOfTheMap", [](GameSaveData& d) { d.ballPositionX = -18; }, false},
        SnapshotCase{"LargeCentreStillInside", [](GameSaveData& d) { d.ballPositionX = 111; },
                     true},
        SnapshotCase{"LargeCentreRightOfTheMap", [](GameSaveData& d) { d.ballPositionX = 112; },
                     false},
        SnapshotCase{"CentreAboveTheMap", [](GameSaveData& d) { d.ballPositionY = -18; }, false},
        SnapshotCase{"CentreBelowTheMap", [](GameSaveData& d) { d.ballPositionY = 136; }, false},
        SnapshotCase{"LowestInside", [](GameSaveData& d) { d.ballPositionY = 135; }, true},
        SnapshotCase{"PositionIntMax", [](GameSaveData& d) { d.ballPositionX = INT_MAX; }, false},
        SnapshotCase{"PositionIntMin", [](GameSaveData& d) { d.ballPositionY = INT_MIN; }, false},
        // The revival cell's top-left pixel is the cell times 12.
        SnapshotCase{"RevivalCellMinusOneTruncatesInside",
                     [](GameSaveData& d) { d.checkpointRespawnCellX = -1; }, true},
        SnapshotCase{"RevivalCellLeftOfTheMap",
                     [](GameSaveData& d) { d.checkpointRespawnCellX = -2; }, false},
        SnapshotCase{"RevivalCellLastColumn",
                     [](GameSaveData& d) { d.checkpointRespawnCellX = kWidth - 1; }, true},
        SnapshotCase{"RevivalCellRightOfTheMap",
                     [](GameSaveData& d) { d.checkpointRespawnCellX = kWidth; }, false},
        SnapshotCase{"RevivalCellBelowTheMap",
                     [](GameSaveData& d) { d.checkpointRespawnCellY = kHeight; }, false},
        SnapshotCase{"RevivalCellHugeWouldOverflow",
                     [](GameSaveData& d) { d.checkpointRespawnCellY = INT_MAX / 6; }, false},
        SnapshotCase{"RevivalCellIntMin",
                     [](GameSaveData& d) { d.checkpointRespawnCellX = INT_MIN; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupFixture, UnusableSnapshotLeavesSpikesAndListsAlone) {
  Set(1, 2, 13);
  for (int c = 2; c < 4; ++c) {
    Set(c, 8, 10);
    Set(c, 9, 10);
  }
  level.MoveSpikes = {MoveSpikeData{0, 2, 8, 4, 10, 1, 0, 0, 0}};
  GameSaveData d = FullSnapshot();
  d.ballForm = BallForm{3};
  d.ringCollecteds = std::vector<int>{21};
  d.moveSpikeDatas = std::vector<MoveSpikeData>{{1, 2, 8, 4, 10, -1, 0, 0, 0}};
  save = KoloSaveData{4, 10, d};
  Run();
  EXPECT_FALSE(GetEntityWithGridId(game(), 21)->ring()->collected);
  EXPECT_EQ(All(GameMatcher::MoveSpike())[0]->moveSpike()->data, &level.MoveSpikes[0]);
}

// ---- Wiring errors --------------------------------------------------------------------

TEST(KoloGameSetupSystemWiring, NeedsAConfigService) {
  Contexts contexts;
  ServiceProvider provider;
  EXPECT_THROW(KoloGameSetupSystem(contexts, provider), std::logic_error);
}

TEST(KoloGameSetupSystemWiring, NeedsALevelRecord) {
  Contexts contexts;
  GameConfigs configs(nullptr, nullptr);
  ConfigService service(configs);
  ServiceProvider provider;
  provider.ConfigService(&service);
  KoloGameSetupSystem system(contexts, provider);
  EXPECT_THROW(system.Initialize(), std::logic_error);
}

}  // namespace
}  // namespace kolo
