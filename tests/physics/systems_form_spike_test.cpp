#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <string>
#include <vector>

#include "physics/ball_change_form_system.hpp"
#include "physics/move_spike_position_system.hpp"
#include "physics/move_spike_system.hpp"
#include "systems_world.hpp"

namespace kolo {
namespace {

using test::SystemsWorld;

// 20 x 20 open cells (240 x 240 pixels), with the given cells set to bricks.
std::vector<std::string> OpenMap(const std::vector<std::pair<int, int>>& bricks) {
  std::vector<std::string> rows(20, std::string(20, '.'));
  for (const auto& [column, row] : bricks)
    rows[row][column] = '#';
  return rows;
}

std::vector<std::pair<int, int>> Row(int row) {
  std::vector<std::pair<int, int>> cells;
  for (int c = 0; c < 20; ++c)
    cells.emplace_back(c, row);
  return cells;
}

struct FormCase {
  const char* name;
  std::vector<std::pair<int, int>> bricks;
  BallForm from;
  int x, y;
  int expectedX, expectedY;
  BallForm expectedForm;
};
std::ostream& operator<<(std::ostream& os, const FormCase& c) {
  return os << c.name;
}

class FormChange : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormChange, MovesTheBallToTheFirstPlaceWhereItFits) {
  const FormCase& c = GetParam();
  SystemsWorld world(OpenMap(c.bricks));
  GameEntity& ball = world.AddBall(c.x, c.y, c.from);
  BallChangeFormSystem system(world.contexts(), world.services());

  ball.ReplaceBallChangeForm(c.from == BallForm::SmallBall ? BallForm::LargeBall
                                                           : BallForm::SmallBall);
  system.Execute();
  EXPECT_EQ(ball.ball()->value, c.expectedForm);
  EXPECT_EQ(ball.position()->x, c.expectedX);
  EXPECT_EQ(ball.position()->y, c.expectedY);
  EXPECT_FALSE(ball.hasBallChangeForm());
  EXPECT_FALSE(ball.isTriggerBallChangeFormSystem());
}

constexpr BallForm S = BallForm::SmallBall;
constexpr BallForm L = BallForm::LargeBall;

std::vector<std::pair<int, int>> Join(std::vector<std::pair<int, int>> a,
                                      const std::vector<std::pair<int, int>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Systems, FormChange,
    ::testing::Values(
        FormCase{"GrowsTwoUpInOpenSpace", {}, S, 100, 200, 100, 198, L},
        // Straight up reaches into column 10 at x 120; the upper-left diagonal does not.
        FormCase{"GrowsUpLeftWhenUpIsBlocked", {{10, 16}, {10, 17}}, S, 105, 200, 103, 198, L},
        // A floor at y 216 blocks all six places at distance 2; distance 3 starts with up.
        FormCase{"TriesDistanceThreeAfterTwo", Row(18), S, 100, 203, 100, 200, L},
        // A small ball resting on that floor grows four pixels up.
        FormCase{"GrowsFourUpFromTheFloor", Row(18), S, 100, 204, 100, 200, L},
        FormCase{"ShrinksKeepingItsCentreHeight", {}, L, 100, 200, 100, 202, S},
        FormCase{"ShrinksUpwardWhenTheFloorIsInTheWay", Row(18), L, 100, 203, 100, 201, S},
        FormCase{"ShrinksInPlaceWhenBothAreBlocked", Join(Row(16), Row(18)), L, 100, 203, 100, 203,
                 S}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(FormChange, GrowthWithNoRoomWithinReachEndsSmallInPlace) {
  // A single free cell walled in on every side: the large ball fits nowhere.
  SystemsWorld world({"###", "#.#", "###"});
  GameEntity& ball = world.AddBall(12, 12);
  BallChangeFormSystem system(world.contexts(), world.services());

  ball.ReplaceBallChangeForm(BallForm::LargeBall);
  system.Execute();
  EXPECT_EQ(ball.ball()->value, BallForm::SmallBall);
  EXPECT_EQ(ball.position()->x, 12);
  EXPECT_EQ(ball.position()->y, 12);
  EXPECT_FALSE(ball.hasBallChangeForm());
}

TEST(FormChange, RequestForTheCurrentFormIsDroppedWithoutEffect) {
  SystemsWorld world(OpenMap({}));
  GameEntity& ball = world.AddBall(100, 200, BallForm::LargeBall);
  BallChangeFormSystem system(world.contexts(), world.services());

  ball.ReplaceBallChangeForm(BallForm::LargeBall);
  system.Execute();
  EXPECT_EQ(ball.ball()->value, BallForm::LargeBall);
  EXPECT_EQ(ball.position()->y, 200);
  EXPECT_FALSE(ball.hasBallChangeForm());
}

TEST(FormChange, RequestMadeByTheChangesOwnProbesIsRemovedToo) {
  // A deflator right above: the first growth candidate reaches into it and asks the now
  // large ball to shrink. That request goes with the one being carried out.
  std::vector<std::string> rows = OpenMap({});
  rows[15][8] = 'D';  // cell (8, 15): x 96..107, y 180..191
  SystemsWorld world(rows);
  GameEntity& ball = world.AddBall(100, 192);
  BallChangeFormSystem system(world.contexts(), world.services());

  ball.ReplaceBallChangeForm(BallForm::LargeBall);
  system.Execute();
  // The three upper places reach into the deflator; the first lower one fits.
  EXPECT_EQ(ball.ball()->value, BallForm::LargeBall);
  EXPECT_EQ(ball.position()->x, 100);
  EXPECT_EQ(ball.position()->y, 194);
  EXPECT_FALSE(ball.hasBallChangeForm());
  EXPECT_FALSE(ball.isTriggerBallChangeFormSystem());
}

struct PatrolCase {
  int16_t topLeft, bottomRight, direction, offset;
  int16_t expectedOffset, expectedDirection;
};
std::ostream& operator<<(std::ostream& os, const PatrolCase& c) {
  return os << "cells " << c.topLeft << ".." << c.bottomRight << ", direction " << c.direction
            << ", offset " << c.offset;
}

class SpikePatrol : public ::testing::TestWithParam<PatrolCase> {};

TEST_P(SpikePatrol, AdvancesClampsToTheSpanAndTurnsAtEitherEnd) {
  const PatrolCase c = GetParam();
  int16_t offset = c.offset;
  int16_t direction = c.direction;
  MoveSpikeSystem::AdvanceAxis(offset, direction, c.topLeft, c.bottomRight);
  EXPECT_EQ(offset, c.expectedOffset);
  EXPECT_EQ(direction, c.expectedDirection);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, SpikePatrol,
    ::testing::Values(PatrolCase{2, 6, 2, 20, 22, 2}, PatrolCase{2, 6, 2, 22, 24, -2},
                      PatrolCase{2, 6, -2, 24, 22, -2}, PatrolCase{2, 6, 4, 22, 24, -4},
                      PatrolCase{2, 6, -4, 2, 0, 4},
                      // Two cells wide: a span of 0, the direction flips every step.
                      PatrolCase{2, 4, 2, 0, 0, -2}, PatrolCase{2, 4, -2, 0, 0, 2},
                      PatrolCase{2, 6, 0, 10, 10, 0},
                      // 16-bit fields: the sum wraps below 0, and -(-32768) stays -32768.
                      PatrolCase{0, 5000, 1, 32767, 0, -1},
                      PatrolCase{2, 6, INT16_MIN, 0, 0, INT16_MIN}));

TEST(SpikePatrol, SystemsMoveTheRecordInPlaceAndPlaceTheSpikeFromIt) {
  SystemsWorld world(OpenMap({}));
  GameEntity& spike = world.AddSpike(2, 3, 6, 5, 2, 0, 22, 0);
  MoveSpikeSystem move(world.contexts(), world.services());
  MoveSpikePositionSystem place(world.contexts(), world.services());
  const MoveSpikeData& record = world.level().MoveSpikes[0];
  const int expectedX[] = {24, 22, 20};
  for (const int offsetX : expectedX) {
    move.Execute();
    place.Execute();
    EXPECT_EQ(record.mMOOffsetX, offsetX);
    EXPECT_EQ(spike.moveSpike()->data, &world.level().MoveSpikes[0]);
    EXPECT_EQ(spike.position()->x, 2 * 12 + offsetX);
    // Span 0 in y: the offset stays 0 and the direction 0 stays 0.
    EXPECT_EQ(spike.position()->y, 3 * 12);
  }
}

}  // namespace
}  // namespace kolo
