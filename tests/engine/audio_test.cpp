/*
 * Runs the engine's audio with a driver name that cannot be opened, with SDL's dummy driver and
 * with audio switched off in the config. The fixture writes a clip, points the data folder at a
 * temporary one and reopens the log before the test body builds its engine. Tests then judge by
 * the numbers the play calls return and by the text in the log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int CountLines(const std::string& text, const std::string& needle) {
  int count = 0;
  // Counts occurrences: the search resumes one character after each hit, so two hits on one line
  // count as 2.
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

// Points the audio driver somewhere for one test and restores it afterwards.
class AudioDriver {
 public:
  explicit AudioDriver(const char* driver) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // The text is copied before setenv, which may invalidate getenv's pointer. hadOne_ tells an
    // unset variable from an empty one, which saved_ alone could not.
    saved_ = old != nullptr ? old : "";
    hadOne_ = old != nullptr;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriver() {
    if (hadOne_) {
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::string saved_;
  bool hadOne_ = false;
};

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : assets_(test::MakeTempDir("audio")) {
    // 2205 samples at 22050 Hz last 0.1 s.
    test::WriteWav(assets_ / "pop.wav", 2205);
    setenv("KOLO_DATA_DIR", test::MakeTempDir("audio-data").c_str(), 1);
    Log::Reopen();
  }
  EngineConfig WithAudio() {
    EngineConfig config = test::HeadlessConfig(assets_);
    config.audio = true;
    return config;
  }
  std::filesystem::path assets_;
};

TEST_F(AudioTest, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
  // Declared before the engine, so the variable is set before the engine starts and restored after
  // it is destroyed.
  AudioDriver none("no-such-driver");
  Engine engine(WithAudio());
  EXPECT_FALSE(engine.audio().open());
  const AudioClip* clip = engine.resources().LoadClip("pop");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(engine.audio().PlayOneShot(clip, 0.4f), -1);
  EXPECT_EQ(engine.audio().PlayClipAtPoint(clip, {1, 2}), -1);
  engine.RunFrames(3);
  EXPECT_EQ(CountLines(ReadAll(Log::FilePath()), "running silent"), 1);
}

TEST_F(AudioTest, WithADeviceOneShotsMixOnTopOfEachOther) {
  AudioDriver dummy("dummy");
  Engine engine(WithAudio());
  ASSERT_TRUE(engine.audio().open());
  const AudioClip* clip = engine.resources().LoadClip("pop");
  ASSERT_NE(clip, nullptr);
  const int first = engine.audio().PlayOneShot(clip, 0.4f);
  const int second = engine.audio().PlayOneShot(clip, 1.0f);
  EXPECT_GE(first, 0);
  EXPECT_GE(second, 0);
  // Different numbers mean the second one-shot did not take the first one's place; PlayClip
  // returns the same number twice instead.
  EXPECT_NE(first, second);
  EXPECT_EQ(engine.audio().PlayOneShot(nullptr, 1.0f), -1);
  EXPECT_EQ(CountLines(ReadAll(Log::FilePath()), "running silent"), 0);
}

TEST_F(AudioTest, PlayClipReplacesTheCurrentClip) {
  AudioDriver dummy("dummy");
  Engine engine(WithAudio());
  ASSERT_TRUE(engine.audio().open());
  const AudioClip* clip = engine.resources().LoadClip("pop");
  const int first = engine.audio().PlayClip(clip);
  const int second = engine.audio().PlayClip(clip);
  EXPECT_GE(first, 0);
  EXPECT_EQ(first, second);
}

TEST_F(AudioTest, ListenerVolumeIsClampedToZeroToOne) {
  // Audio is off in this config, yet the volume is still stored and clamped: 3 reads back as 1,
  // and -1 as 0.
  Engine engine(test::HeadlessConfig(assets_));
  EXPECT_FLOAT_EQ(engine.audio().listenerVolume(), 1.0f);
  engine.audio().listenerVolume(0.0f);
  EXPECT_FLOAT_EQ(engine.audio().listenerVolume(), 0.0f);
  engine.audio().listenerVolume(3.0f);
  EXPECT_FLOAT_EQ(engine.audio().listenerVolume(), 1.0f);
  engine.audio().listenerVolume(-1.0f);
  EXPECT_FLOAT_EQ(engine.audio().listenerVolume(), 0.0f);
}

}  // namespace
}  // namespace kolo::engine
