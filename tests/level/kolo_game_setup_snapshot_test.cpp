/*
 * Checks how setting up a level uses a saved game. The tests fill a save record holding a level
 * number, a score and an optional snapshot, call Run, and then inspect the entities that setup
 * created. A usable snapshot overrides the ball's start values, marks pickups as collected and
 * replaces spike records; an unusable one is dropped as a whole and only the record's score is
 * carried over. IsUsableSnapshot makes that decision from the snapshot and the level's map.
 */
#include "level/kolo_game_setup_system.hpp"
#include "level/saved_game/game_snapshot.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "setup_fixture.hpp"

namespace kolo::setup_test {
namespace {

// Setup numbers the level's spikes 1, 2 and 3 and then looks for saved states by id. Id 5 matches
// no spike and is ignored, and spikes 1 and 3 keep the level's own records.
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
  // The entity points into the save itself, not at a copy, so the save's list must stay in place
  // as long as the entity uses it.
  EXPECT_EQ(records[1], &(*save->data->moveSpikeDatas)[1]);  // the first state with id 2
  EXPECT_EQ(records[2], &level.MoveSpikes[2]);
}

// ---- Carried score and snapshots ------------------------------------------------------

TEST_F(SetupFixture, InvalidSnapshotStartsAfreshWithTheRecordsScore) {
  GameSaveData data;
  // The flag alone rejects the snapshot: its score 777, life 1 and x 50 must all be ignored.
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
  // The second number of the record is the score, which is used when there is no snapshot to give
  // one.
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
  // Zero is deliberate: a ball that starts afresh has no such component at all, so a restored 0
  // can still be told from nothing restored.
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
  // This must be an ASSERT, as the next line reads through the component.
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
  // The respawn cell and form stay filled in, so this shows that the flag decides and not the
  // values.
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
  // Grid ids are column + row * 10, so cell (1, 2) is 21. Each list is applied only to entities of
  // its own kind, and an id that no entity has, such as 999, is skipped. A collected pickup is
  // also muted, hence the paired checks below.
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
  // FullSnapshot sets none of the collected lists, so they are absent here, which must work like
  // having nothing to mark.
  save = KoloSaveData{4, 0, FullSnapshot()};
  Run();
  for (GameEntity* e : CellEntities())
    EXPECT_FALSE(e->isMute());
  EXPECT_FALSE(GetEntityWithGridId(game(), 21)->ring()->collected);
}

// ---- Snapshots the rules cannot run from ----------------------------------------------

struct SnapshotCase {
  const char* name;
  // Changes a full, usable snapshot in place, so each case differs from it only in the fields it
  // names. The lambdas below capture nothing, which lets them convert to this plain function
  // pointer.
  void (*mutate)(GameSaveData&);
  bool usable;
};

// Lets GoogleTest print the case by its name in a failure message instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const SnapshotCase& c) {
  return os << c.name;
}

class SnapshotUse : public SetupFixture, public ::testing::WithParamInterface<SnapshotCase> {};

// Runs each case through both the predicate and the real setup, so the two cannot drift apart. The
// ball's centre must be inside the map with both offsets, 6 and 8, whatever its form: x = -18 is
// refused since (-18 + 6) / 12 is -1, though (-18 + 8) / 12 is 0. At the other side x = 112 is
// refused since (112 + 8) / 12 is 10, one past the last column.
TEST_P(SnapshotUse, IsRestoredOnlyWhenTheRulesCanRunFromIt) {
  GameSaveData d = FullSnapshot();
  GetParam().mutate(d);
  EXPECT_EQ(IsUsableSnapshot(d, level), GetParam().usable);
  save = KoloSaveData{4, 12500, d};
  Run();
  if (GetParam().usable) {
    EXPECT_EQ(Ball()->score()->value, 4321);
    EXPECT_TRUE(Ball()->hasVelocity());
  } else {
    // A refused snapshot leaves no trace: score from the record, and start values for everything
    // else, even where only one field was bad.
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
                       // With the flag off, neither the form nor the cell is looked at, so values
                       // that would otherwise be refused do no harm. With the flag on, the cell is
                       // checked in wide arithmetic: INT_MAX / 6 times 12 would wrap to -4 in 32
                       // bits, and (-4 + 6) / 12 is row 0, which would look inside the map.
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
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SetupFixture, UnusableSnapshotLeavesSpikesAndListsAlone) {
  Set(1, 2, 13);
  for (int c = 2; c < 4; ++c) {
    Set(c, 8, 10);
    Set(c, 9, 10);
  }
  // The id 0 given here becomes 1 during setup, so the saved state with id 1 below would replace
  // this record if the snapshot were accepted.
  level.MoveSpikes = {MoveSpikeData{0, 2, 8, 4, 10, 1, 0, 0, 0}};
  GameSaveData d = FullSnapshot();
  // The form is the only bad value; the ring id and the spike state would both match something in
  // this level.
  d.ballForm = BallForm{3};
  d.ringCollecteds = std::vector<int>{21};
  d.moveSpikeDatas = std::vector<MoveSpikeData>{{1, 2, 8, 4, 10, -1, 0, 0, 0}};
  save = KoloSaveData{4, 10, d};
  Run();
  EXPECT_FALSE(GetEntityWithGridId(game(), 21)->ring()->collected);
  // Compares addresses: the spike must still hold the level's record and not the saved one.
  EXPECT_EQ(All(GameMatcher::MoveSpike())[0]->moveSpike()->data, &level.MoveSpikes[0]);
}

}  // namespace
}  // namespace kolo::setup_test
