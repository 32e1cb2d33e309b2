// LevelSolver's search order: the states it judges, and the order it judges them in, follow
// from the level alone. Where entities sit in memory, what the heap held before, and how
// fast the build runs must not change them; only the wall-clock budget may cut a search
// short. Every build of the suite runs these, so a Debug or sanitizer build that searched
// in another order than the release build would fail here.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level_drawing.hpp"
#include "solve/held_move.hpp"
#include "solve/level_solver.hpp"
#include "world/game_log.hpp"

namespace kolo::test {
namespace {

// Generous: the searches below take well under a second in a release build and a few
// seconds under the sanitizers; the budget is only a guard against a hang.
constexpr double kBudgetSeconds = 120;

struct SearchRun {
  bool solved = false;
  long long states = 0;
  std::string script;
};

SearchRun Solve(const LevelData& level, int lanes = 1) {
  SetGameLog([](std::string_view) {});
  level::LevelSolver solver(level, lanes);
  const level::SolveResult result = solver.Solve(kBudgetSeconds, nullptr);
  return {result.solved, result.last.states, level::FormatScript(result.moves, "")};
}

// A ring over a two-cell block: jump onto it, then drop to the exit.
LevelData StepLevel() {
  return DrawLevel({"##############", "#............#", "#............#", "#.......o....#",
                    "#.......u...E#", "#......###..E#", "#......###...#", "##############"},
                   2, 6, 1);
}

// A ring on a shelf too high to jump onto from the floor: the way up is a stair on the
// far side, so the best-first search has to leave its nearest guess behind.
LevelData ShelfLevel() {
  return DrawLevel({"################", "#...o..........#", "#...u...#......#", "#########......#",
                    "#..............#", "#..........##..#", "#..............#", "#.............##",
                    "#..............#", "#E..........####", "#E.............#", "################"},
                   3, 10, 1);
}

// Two rings on either side of a spiked floor, a spike patrolling under the high shelves:
// some thirty thousand states, many of them alike in priority, so ties in the queue count.
LevelData PatrolLevel() {
  LevelData level = DrawLevel({"##############################", "#............................#",
                               "#..o......................o..#", "#..u......................u..#",
                               "#.....####..........####.....#", "#............................#",
                               "#..........########..........#", "#............................#",
                               "#............................#", "#....^^^^..........^^^^......#",
                               "#...######........######....E#", "#...........................E#",
                               "#.........^^^^^^^^^.........##", "##############################"},
                              2, 11, 2);
  level.MoveSpikes.push_back(Spike(11, 4, 18, 5, 1, 0, 0, 0));
  return level;
}

TEST(SolverOrder, TheSameLevelIsSearchedAlikeWhateverTheHeapHeldBefore) {
  // Between the two searches the heap is left in another shape, so the second solver's
  // entities, saved states and queue live at other addresses: an order taken from
  // addresses (or from memory never written) would show as another count or script.
  const SearchRun first = Solve(ShelfLevel());
  std::vector<std::unique_ptr<char[]>> clutter;
  for (int k = 0; k < 2000; ++k)
    clutter.push_back(std::make_unique<char[]>(static_cast<size_t>(16 + (k * 37) % 700)));
  for (size_t k = 0; k < clutter.size(); k += 3)
    clutter[k].reset();
  const SearchRun second = Solve(ShelfLevel());
  ASSERT_TRUE(first.solved);
  EXPECT_TRUE(second.solved);
  EXPECT_EQ(first.states, second.states);
  EXPECT_EQ(first.script, second.script);
}

TEST(SolverOrder, EveryBuildJudgesTheSameNumberOfStatesOnTheseLevels) {
  // The counts of the release build. A Debug or sanitizer build that differs here searches
  // in another order, and would (given time) find other scripts or none. A change to the
  // search itself changes them too, on purpose: take the new counts from a release run.
  const struct {
    const char* name;
    LevelData level;
    long long states;
  } kCases[] = {
      {"step", StepLevel(), 55}, {"shelf", ShelfLevel(), 347}, {"patrol", PatrolLevel(), 31971}};
  for (const auto& c : kCases) {
    const SearchRun run = Solve(c.level);
    EXPECT_TRUE(run.solved) << c.name;
    EXPECT_EQ(run.states, c.states) << c.name;
  }
}

TEST(SolverOrder, EveryLaneCountJudgesTheSameStatesInTheSameOrder) {
  // Lanes play a state's key sets at once, each in a game of its own; the states are judged
  // and queued as one lane would. Another count, another script, or a hang here is a lane
  // that played from a wrong state, judged another game, or lost its turn.
  const struct {
    const char* name;
    LevelData level;
  } kCases[] = {{"shelf", ShelfLevel()}, {"patrol", PatrolLevel()}};
  for (const auto& c : kCases) {
    const SearchRun one = Solve(c.level, 1);
    for (const int lanes : {2, 3, 6}) {
      const SearchRun more = Solve(c.level, lanes);
      EXPECT_TRUE(more.solved) << c.name << ", " << lanes << " lanes";
      EXPECT_EQ(more.states, one.states) << c.name << ", " << lanes << " lanes";
      EXPECT_EQ(more.script, one.script) << c.name << ", " << lanes << " lanes";
    }
  }
}

}  // namespace
}  // namespace kolo::test
