/*
 * Checks how the scene's singletons live and how a sound and the volume travel through them. A
 * scene has to be bound before Instance() is asked; it then finds or makes the component, and
 * gives null after a quit or a destroy until a scene is bound again. A button click goes through
 * ButtonSound to the global source, whose onPlayOneShot event lets the tests listen in. The volume
 * goes from SoundController to the audio listener and to a preference store that the tests attach
 * and detach by hand.
 */
#include <gtest/gtest.h>

#include "engine/audio.hpp"
#include "engine/button.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "presentation/button_sound.hpp"
#include "presentation/global_audio_source.hpp"
#include "presentation/sound_controller.hpp"
#include "presentation_fixture.hpp"
#include "store/preference_store.hpp"

namespace kolo::test {
namespace {

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() : engine_(MakeEngine()) { SingletonScene::Bind(&engine_->scene()); }
  // Unbinding happens in the destructor's body, while engine_ and its scene still exist, so no
  // binding to a dead scene is left for the next test.
  ~SoundTest() override { SingletonScene::Bind(nullptr); }
  const engine::AudioClip* Clip() { return engine_->resources().LoadClip("Sounds/ring"); }

  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SoundTest, TheSingletonIsMadeOnceAndNamedAfterItsType) {
  GlobalAudioSource* first = GlobalAudioSource::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GlobalAudioSource::Instance(), first);
  EXPECT_EQ(first->object().name(), "GlobalAudioSource (Singleton)");
  EXPECT_NE(SoundController::Instance(), nullptr) << "each type has its own";
  // The two types are unrelated, so their addresses are compared through the common base.
  EXPECT_NE(static_cast<engine::Component*>(SoundController::Instance()),
            static_cast<engine::Component*>(first));
}

TEST_F(SoundTest, AnInstanceAlreadyInTheSceneIsTaken) {
  // Placed before the first call of Instance(), so the search has something to find.
  auto& placed = engine_->scene().CreateObject("Audio").AddComponent<GlobalAudioSource>();
  EXPECT_EQ(GlobalAudioSource::Instance(), &placed);
}

TEST_F(SoundTest, AfterQuitTheSingletonIsNullWithAWarning) {
  ASSERT_NE(GlobalAudioSource::Instance(), nullptr);
  engine_->Quit();
  testing::internal::CaptureStderr();
  EXPECT_EQ(GlobalAudioSource::Instance(), nullptr);
  EXPECT_EQ(GlobalAudioSource::Instance(), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  const std::string line =
      "[Singleton] Instance 'GlobalAudioSource' already destroyed. Returning null.\n";
  // Two calls, two lines: the warning is repeated on each request.
  EXPECT_EQ(log, line + line);
  // Playing through the gone source is silent, not a crash.
  PlayOneShotThroughGlobalSource(Clip(), 1.0f);
}

TEST_F(SoundTest, DestroyingTheInstanceEndsTheSingletonToo) {
  GlobalAudioSource* source = GlobalAudioSource::Instance();
  engine_->scene().Destroy(source->object());
  // A frame runs first, so the question is put after the scene has processed the destroy.
  engine_->RunFrames(1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(GlobalAudioSource::Instance(), nullptr);
  // The warning is captured just to keep it out of the test's output.
  testing::internal::GetCapturedStderr();
  // A new run (a new scene bound) starts afresh.
  SingletonScene::Bind(&engine_->scene());
  // The scene is the same as before; binding it again is what lifts the ended state.
  EXPECT_NE(GlobalAudioSource::Instance(), nullptr);
}

TEST_F(SoundTest, AButtonSoundPlaysOnlyWithAClipOnAnEnabledButton) {
  std::vector<float> played;
  // The list records both how often the source played and how loud.
  GlobalAudioSource::Instance()->onPlayOneShot.Add(
      [&](const engine::AudioClip*, float volume) { played.push_back(volume); });
  auto& object = engine_->scene().CreateObject("Key");
  auto& button = object.AddComponent<engine::Button>();
  auto& sound = object.AddComponent<ButtonSound>();
  sound.usingGlobalAudioSource(true);
  EXPECT_FLOAT_EQ(sound.volume(), 0.5f);
  button.Click();
  EXPECT_TRUE(played.empty()) << "no clip";
  sound.clip(Clip());
  button.interactable(false);
  button.Click();
  EXPECT_TRUE(played.empty()) << "disabled button";
  button.interactable(true);
  button.Click();
  EXPECT_EQ(played, (std::vector<float>{0.5f}));
  sound.usingGlobalAudioSource(false);
  button.Click();  // at the camera's position, not through the global source
  EXPECT_EQ(played.size(), 1u);
}

TEST_F(SoundTest, TheVolumeReadsOneWhenNothingIsStoredAndIsStoredWhenWritten) {
  const auto folder = engine::test::MakeTempDir("volume");
  SoundController* controller = SoundController::Instance();
  EXPECT_FLOAT_EQ(controller->Volume(), 1.0f) << "no store";
  {
    PreferenceStore store(folder, [](std::string_view) {});
    controller->store(&store);
    EXPECT_FLOAT_EQ(controller->Volume(), 1.0f) << "nothing stored";
    controller->Volume(0.25f);
    EXPECT_FLOAT_EQ(engine_->audio().listenerVolume(), 0.25f);
    // The controller holds a pointer to the store, so it lets go before the store's scope ends.
    controller->store(nullptr);
  }
  PreferenceStore reopened(folder, [](std::string_view) {});
  // The fallback of -1 cannot pass for a stored volume, so 0.25 must have come from the folder.
  EXPECT_FLOAT_EQ(reopened.GetFloat("Volume", -1.0f), 0.25f) << "flushed";
  // Moved away from 0.25 first; otherwise the check after Init would pass on the value left by the
  // earlier write.
  engine_->audio().listenerVolume(1.0f);
  controller->store(&reopened);
  controller->Init();
  EXPECT_FLOAT_EQ(engine_->audio().listenerVolume(), 0.25f);
  controller->store(nullptr);
}

}  // namespace
}  // namespace kolo::test
