/*
 * Drives an engine frame by frame and checks which component callbacks run, in what order and with
 * what frame time. Recorder components append "tag:callback" strings to a journal owned by the
 * fixture or the test, so an order check is one comparison of string vectors. The fixture supplies
 * a headless engine; cases about closing, windowed pacing or captured pictures build their own. A
 * journal has to outlive the engine that writes to it, because closing the engine still calls
 * OnDestroy.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

// Writes every callback it receives into a shared journal.
struct Recorder : Cloneable<Recorder> {
  // Note uses this unchecked, so it must be set before the first callback. Right after
  // AddComponent is early enough, since Start waits for a frame.
  std::vector<std::string>* journal = nullptr;
  std::string tag;
  // Optional: while null, Update is journalled but its seconds are not kept.
  std::vector<float>* frameTimes = nullptr;

  void Note(const std::string& what) { journal->push_back(tag + ":" + what); }
  void Start() override { Note("start"); }
  void Update(float seconds) override {
    Note("update");
    if (frameTimes != nullptr) frameTimes->push_back(seconds);
  }
  void LateUpdate(float) override { Note("late"); }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { Note("quit"); }
};

// Only a Start: must not be put on the per-frame lists at all.
struct StartOnly : Cloneable<StartOnly> {
  int* starts = nullptr;
  void Start() override { ++*starts; }
};

class FrameLoopTest : public ::testing::Test {
 protected:
  FrameLoopTest() : engine_(test::HeadlessConfig(test::MakeTempDir("frame"))) {}
  // Sets journal and tag before any frame runs. The returned reference points at a component the
  // engine's scene holds, so it is of no use once the engine is gone.
  Recorder& AddRecorder(const std::string& tag) {
    auto& r = engine_.scene().CreateObject(tag).AddComponent<Recorder>();
    r.journal = &journal_;
    r.tag = tag;
    return r;
  }
  // Declared before engine_ and so destroyed after it: the engine's destructor makes the recorders
  // write "destroy" in here.
  std::vector<std::string> journal_;
  Engine engine_;
};

TEST_F(FrameLoopTest, StartRunsOnceBeforeUpdatesAndLateUpdatesFollowAllUpdates) {
  AddRecorder("a");
  AddRecorder("b");
  engine_.RunFrames(2);
  // The first frame gives six entries, both starts, both updates, both lates; the second gives
  // four, as no start is repeated.
  const std::vector<std::string> expected{"a:start", "b:start",  "a:update", "b:update", "a:late",
                                          "b:late",  "a:update", "b:update", "a:late",   "b:late"};
  EXPECT_EQ(journal_, expected);
}

TEST_F(FrameLoopTest, HiddenOrDisabledComponentsGetNoFrameCallbacksUntilShown) {
  Recorder& r = AddRecorder("a");
  r.object().SetActive(false);
  engine_.RunFrames(1);
  EXPECT_TRUE(journal_.empty());
  r.object().SetActive(true);
  // The object is active again and only the component is off, so this frame tests the second
  // switch alone. Start is held back as well: it comes in the first frame where both are on.
  r.enabled(false);
  engine_.RunFrames(1);
  EXPECT_TRUE(journal_.empty());
  r.enabled(true);
  engine_.RunFrames(1);
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:start", "a:update", "a:late"}));
}

struct FrameTimeCase {
  float given;
  float handedOut;
  // GoogleTest finds this by argument-dependent lookup and names a failing case by its input, such
  // as "2s".
  friend void PrintTo(const FrameTimeCase& c, std::ostream* out) { *out << c.given << "s"; }
};

class FrameTimeCapTest : public FrameLoopTest,
                         public ::testing::WithParamInterface<FrameTimeCase> {};

TEST_P(FrameTimeCapTest, FrameTimeIsCappedAtAThirdOfASecond) {
  // Gone before the fixture's engine closes. That works because only Update writes through
  // frameTimes, and no frame runs after the test body.
  std::vector<float> times;
  AddRecorder("a").frameTimes = &times;
  engine_.RunFrame(GetParam().given);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_FLOAT_EQ(times[0], GetParam().handedOut);
  EXPECT_FLOAT_EQ(engine_.frameSeconds(), GetParam().handedOut);
}

// 1/60 and 0.3 lie within the range and pass unchanged, 2 seconds is cut to 1/3, and a negative
// time becomes 0 instead of running the game backwards.
INSTANTIATE_TEST_SUITE_P(Caps, FrameTimeCapTest,
                         ::testing::Values(FrameTimeCase{1.0f / 60.0f, 1.0f / 60.0f},
                                           FrameTimeCase{0.3f, 0.3f},
                                           FrameTimeCase{2.0f, 1.0f / 3.0f},
                                           FrameTimeCase{-1.0f, 0.0f}));

TEST_F(FrameLoopTest, HeadlessFramesUseTheFixedFrameTimeAndAddUpToGameTime) {
  std::vector<float> times;
  AddRecorder("a").frameTimes = &times;
  engine_.RunFrames(3);
  // Exact comparison of floats works here because 0.25 has an exact binary form, and so does the
  // sum of three, 0.75.
  EXPECT_EQ(times, (std::vector<float>{0.25f, 0.25f, 0.25f}));
  EXPECT_DOUBLE_EQ(engine_.time(), 0.75);
  EXPECT_EQ(engine_.frameCount(), 3u);
}

TEST_F(FrameLoopTest, FocusLossPausesAndFocusGainResumesOnce) {
  AddRecorder("a");
  engine_.RunFrames(1);
  // Drops the first frame's start, update and late, so that only what follows the window events is
  // compared.
  journal_.clear();
  test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // A second reason to pause within the same frame: the journal still gets one "a:pause". It
  // stands before that frame's update, and updates go on while paused.
  test::PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  engine_.RunFrames(1);
  EXPECT_TRUE(engine_.paused());
  test::PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  engine_.RunFrames(1);
  EXPECT_FALSE(engine_.paused());
  const std::vector<std::string> expected{"a:pause",  "a:update", "a:late",
                                          "a:resume", "a:update", "a:late"};
  EXPECT_EQ(journal_, expected);
}

TEST_F(FrameLoopTest, QuitEventEndsTheRunAfterTheFrameAndTellsComponentsOnce) {
  AddRecorder("a");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL copies the event into its queue. It waits there for the first of the five frames, which is
  // finished before the loop ends, hence a frame count of 1.
  SDL_PushEvent(&quit);
  engine_.RunFrames(5);
  // Asking again after the quit event must not bring a second "a:quit".
  engine_.Quit();
  EXPECT_TRUE(engine_.quitRequested());
  EXPECT_EQ(engine_.frameCount(), 1u);
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "a:quit"), 1);
  engine_.Run();  // returns at once: the loop has ended
  EXPECT_EQ(engine_.frameCount(), 1u);
}

TEST_F(FrameLoopTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Cloneable<Spawner> {
    std::vector<std::string>* journal = nullptr;
    // Limits the spawner to one new object, however many frames run.
    bool done = false;
    void Update(float) override {
      if (done) return;
      done = true;
      auto& r = scene().CreateObject("late").AddComponent<Recorder>();
      r.journal = journal;
      r.tag = "new";
    }
  };
  engine_.scene().CreateObject("spawner").AddComponent<Spawner>().journal = &journal_;
  engine_.RunFrames(1);
  // The new recorder gets nothing in the frame that made it, not even the LateUpdate that follows
  // the spawner's Update.
  EXPECT_TRUE(journal_.empty());
  engine_.RunFrames(1);
  EXPECT_EQ(journal_, (std::vector<std::string>{"new:start", "new:update", "new:late"}));
}

TEST_F(FrameLoopTest, StartOnlyComponentStartsOnce) {
  int starts = 0;
  engine_.scene().CreateObject("s").AddComponent<StartOnly>().starts = &starts;
  engine_.RunFrames(3);
  EXPECT_EQ(starts, 1);
}

TEST_F(FrameLoopTest, DestroyCallbackRunsWhenTheEngineCloses) {
  std::vector<std::string> journal;
  {
    // No frame runs in this scope, so the component is told of its destruction without ever having
    // had a Start.
    Engine engine(test::HeadlessConfig(test::MakeTempDir("close")));
    auto& r = engine.scene().CreateObject("a").AddComponent<Recorder>();
    r.journal = &journal;
    r.tag = "a";
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"a:destroy"}));
}

TEST_F(FrameLoopTest, TargetFrameRateIsKeptForTheWindowedLoop) {
  EXPECT_EQ(engine_.targetFrameRate(), 60);
  engine_.targetFrameRate(30);
  EXPECT_EQ(engine_.targetFrameRate(), 30);
}

}  // namespace
}  // namespace kolo::engine

namespace kolo::engine {
namespace {

// Reaches the scene through the engine while the engine closes.
struct LooksAround : Cloneable<LooksAround> {
  // Written while the engine closes, so the flag must live outside the engine's scope.
  bool* sawScene = nullptr;
  void OnDestroy() override {
    *sawScene = engine().scene().objectCount() > 0;
    // Destroys its own object from within its destroy callback: the closing scene has to bear this
    // re-entry.
    engine().scene().Destroy(object());
  }
};

TEST(EngineClose, DestroyCallbacksMayStillUseTheScene) {
  bool sawScene = false;
  {
    Engine engine(test::HeadlessConfig(test::MakeTempDir("close")));
    engine.scene().CreateObject("a").AddComponent<LooksAround>().sawScene = &sawScene;
    engine.scene().CreateObject("other");
  }
  EXPECT_TRUE(sawScene);
}

TEST(WindowedLoop, TargetFrameRateSpacesFramesAndFrameTimeIsMeasured) {
  // Stands before the engine so that the driver is chosen when the window opens, and is undone
  // only after the engine has closed.
  test::VideoDriverScope dummy("dummy");
  EngineConfig config = test::HeadlessConfig(test::MakeTempDir("paced"));
  config.headless = false;  // a window on SDL's dummy video driver
  std::vector<float> times;
  std::vector<std::string> journal;  // outlives the engine, whose close writes to it
  Engine engine(config);
  auto& recorder = engine.scene().CreateObject("r").AddComponent<Recorder>();
  recorder.journal = &journal;
  recorder.frameTimes = &times;
  engine.targetFrameRate(100);
  const Uint64 start = SDL_GetTicks64();
  engine.RunFrames(6);
  // Five waits make 50 ms; the bound of 48 leaves room for a clock that counts whole milliseconds.
  const Uint64 elapsedMs = SDL_GetTicks64() - start;
  // Five waits of 10 ms at least between six frames; the first frame gets 1/100 s.
  EXPECT_GE(elapsedMs, 48u);
  ASSERT_EQ(times.size(), 6u);
  EXPECT_FLOAT_EQ(times[0], 0.01f);
  // Only a lower bound, half a millisecond under the 10 ms step: a busy machine may make frames
  // longer, but pacing must not make them shorter.
  for (float t : times)
    EXPECT_GE(t, 0.0095f);
}

TEST(Capture, UnwritablePathReportsFailure) {
  Engine engine(test::HeadlessConfig(test::MakeTempDir("capture")));
  // Linux lets nobody create files under /proc, so this fails whatever rights the test runs with.
  EXPECT_FALSE(engine.CaptureFrame("/proc/kolo/none.png"));
  const auto file = test::MakeTempDir("capture") / "ok.png";
  EXPECT_TRUE(engine.CaptureFrame(file));
  // Loading the file back shows that a readable picture was written, beyond the true that
  // CaptureFrame returned.
  EXPECT_TRUE(test::Picture(file).loaded());
}

}  // namespace
}  // namespace kolo::engine
