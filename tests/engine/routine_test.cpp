/*
 * Checks when coroutine sequences resume, and what ends them early. A scene object starts a
 * routine, which runs at once to its first wait; RunFrames then advances time by 0.25 s a frame
 * and resumes the waits that are due. The routines note frame numbers or text in a vector owned by
 * the test, and the tests compare that record with the expected one. Several also check that
 * runningCount falls to zero, so that finished, stopped and failed sequences do not linger.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() : engine_(test::HeadlessConfig(test::MakeTempDir("routine"))) {}

  // Notes the frame it reaches each point in.
  Routine Waiter(float seconds, std::vector<std::uint64_t>& frames) {
    // Runs inside StartRoutine, before any wait, so a vector of size one means the sequence
    // started but did not resume. The coroutine keeps a reference to the vector, which must
    // outlive every resume.
    frames.push_back(engine_.frameCount());
    co_await WaitSeconds{seconds};
    frames.push_back(engine_.frameCount());
  }

  // Waits three times and then finishes by itself, which lets a test see that no fourth resume
  // follows.
  Routine Stepper(std::vector<std::uint64_t>& frames) {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame{};
      frames.push_back(engine_.frameCount());
    }
  }

  Engine engine_;
};

struct WaitCase {
  float seconds;
  // Number of the first frame whose end time is at least the wait. For 0.3 s, frame 1 ends at 0.25
  // s, which is too early, and frame 2 at 0.5 s, so the value is 2. Zero and negative waits still
  // give up control until frame 1.
  std::uint64_t resumeFrame;
  friend void PrintTo(const WaitCase& c, std::ostream* out) { *out << "wait " << c.seconds << "s"; }
};

class WaitSecondsTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitSecondsTest, ResumesInTheFirstFrameThatReachesTheTime) {
  // Frames are 0.25 s; started before frame 1.
  std::vector<std::uint64_t> frames;
  SceneObject& owner = engine_.scene().CreateObject("owner");
  owner.StartRoutine(Waiter(GetParam().seconds, frames));
  ASSERT_EQ(frames.size(), 1u);  // ran at once up to its wait
  // Eight frames go past the longest wait in the table, 1.75 s in frame 7.
  engine_.RunFrames(8);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], GetParam().resumeFrame);
}

INSTANTIATE_TEST_SUITE_P(Times, WaitSecondsTest,
                         ::testing::Values(WaitCase{1.0f, 4}, WaitCase{0.3f, 2}, WaitCase{0.0f, 1},
                                           WaitCase{-1.0f, 1}, WaitCase{1.75f, 7}));

TEST_F(RoutineTest, WaitingAFrameResumesEveryFrame) {
  std::vector<std::uint64_t> frames;
  engine_.scene().CreateObject("owner").StartRoutine(Stepper(frames));
  engine_.RunFrames(5);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

// Starts its sequence from inside an Update, the usual way a game starts one.
struct StartsInUpdate : Cloneable<StartsInUpdate> {
  // Has to be set before the first Update, which calls it.
  std::function<Routine()> make;
  bool started = false;
  void Update(float) override {
    // Update runs in every frame, and without this guard a new sequence would start each time.
    if (started) return;
    started = true;
    object().StartRoutine(make());
  }
};

TEST_F(RoutineTest, WaitsBegunDuringAFrameCountFromThatFrame) {
  std::vector<std::uint64_t> stepped;
  std::vector<std::uint64_t> waited;
  auto& a = engine_.scene().CreateObject("a").AddComponent<StartsInUpdate>();
  // The lambda is not a coroutine itself; it merely returns one made by a fixture method. The
  // running sequence therefore refers to the fixture and the vector, not to the lambda's captures.
  a.make = [&] { return Stepper(stepped); };
  auto& b = engine_.scene().CreateObject("b").AddComponent<StartsInUpdate>();
  b.make = [&] { return Waiter(1.0f, waited); };
  engine_.RunFrames(8);
  // Started in frame 1 (game time 0.25): the next frames are 2, 3, 4, and one second
  // later is game time 1.25, frame 5.
  EXPECT_EQ(stepped, (std::vector<std::uint64_t>{2, 3, 4}));
  EXPECT_EQ(waited, (std::vector<std::uint64_t>{1, 5}));
}

TEST_F(RoutineTest, StopAllEndsOnlyTheObjectsOwnSequences) {
  std::vector<std::uint64_t> stopped;
  std::vector<std::uint64_t> kept;
  SceneObject& a = engine_.scene().CreateObject("a");
  SceneObject& b = engine_.scene().CreateObject("b");
  a.StartRoutine(Waiter(0.5f, stopped));
  b.StartRoutine(Waiter(0.5f, kept));
  a.StopAllRoutines();
  engine_.RunFrames(4);
  // The one entry was made when the routine started; the wait, due in frame 2, did not resume.
  EXPECT_EQ(stopped.size(), 1u);
  EXPECT_EQ(kept.size(), 2u);
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsSequences) {
  std::vector<std::uint64_t> frames;
  SceneObject& a = engine_.scene().CreateObject("a");
  a.StartRoutine(Waiter(0.5f, frames));
  // Removal happens at the end of frame 1, before the 0.5 s wait would be over in frame 2.
  engine_.scene().Destroy(a);
  engine_.RunFrames(4);
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

// A sequence that stops its own object's sequences and starts a fresh one, the way a
// caption restarts its pending close.
Routine Restarter(SceneObject& owner, std::vector<std::string>& log, int depth) {
  log.push_back("run " + std::to_string(depth));
  co_await NextFrame{};
  if (depth < 2) {
    // Stopping has to come before starting, or the fresh sequence would be stopped too. A
    // coroutine cannot be destroyed while it is running, so the current one carries on to its next
    // co_await.
    owner.StopAllRoutines();
    owner.StartRoutine(Restarter(owner, log, depth + 1));
    log.push_back("after stop " + std::to_string(depth));  // still runs: ends at next wait
    co_await NextFrame{};
    log.push_back("never");
  }
}

TEST_F(RoutineTest, SequenceStoppingItselfEndsAtItsNextWait) {
  std::vector<std::string> log;
  SceneObject& owner = engine_.scene().CreateObject("owner");
  owner.StartRoutine(Restarter(owner, log, 0));
  engine_.RunFrames(5);
  // Depth 0 restarts as depth 1, which restarts as depth 2. "run 1" precedes "after stop 0"
  // because StartRoutine runs the new sequence to its first wait before returning. Depth 2 fails
  // the depth check and ends normally.
  const std::vector<std::string> expected{"run 0", "run 1", "after stop 0", "run 2",
                                          "after stop 1"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

Routine Thrower() {
  // Waiting first moves the throw out of StartRoutine and into RunFrames.
  co_await NextFrame{};
  throw std::runtime_error("inside");
}

TEST_F(RoutineTest, ExceptionInsideASequenceReachesTheFrameLoop) {
  engine_.scene().CreateObject("owner").StartRoutine(Thrower());
  EXPECT_THROW(engine_.RunFrames(1), std::runtime_error);
  // The failed sequence must be dropped as well, not left to be resumed again.
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace kolo::engine
