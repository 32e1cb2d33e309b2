// A window that loses its focus pauses the level as the application pause does: no step,
// a visible caption, the snapshot saved; focus back resumes at the level's own rate.

#include <gtest/gtest.h>

#include "engine/scene_object.hpp"
#include "flow/game_entry.hpp"
#include "handset_fixture.hpp"
#include "pause_caption.hpp"
#include "world/game_entity.hpp"

namespace kolo::test {
namespace {

constexpr int kOneSecond = 60;

void PushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

bool CaptionShown(Handset& h) {
  const engine::SceneObject* caption = h.parts().pauseCaption->caption();
  return caption != nullptr && caption->activeInHierarchy();
}

TEST(WindowFocus, LosingFocusPausesTheLevelShowsPausedAndSavesItsSnapshot) {
  TempFolder data;
  Handset h(data.path(), {});
  h.Frames(2);
  h.Tap(SDL_SCANCODE_RETURN);  // New game
  h.Frames(kOneSecond + 2);
  ASSERT_TRUE(h.parts().entry->Running());
  h.KeyDown(SDL_SCANCODE_RIGHT);
  h.Frames(20);
  ASSERT_FALSE(h.StoredGame().has_value());
  EXPECT_FALSE(CaptionShown(h));

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  h.Frames(1);
  h.Shot("paused");
  EXPECT_TRUE(h.engine().paused());
  EXPECT_TRUE(CaptionShown(h));
  const std::uint64_t steps = h.parts().entry->stepCount();
  const float accumulated = h.parts().entry->accumulatedTime();
  const int x = h.Ball()->position()->x;
  std::optional<KoloSaveData> stored = h.StoredGame();
  ASSERT_TRUE(stored && stored->data && stored->data->valid);
  EXPECT_EQ(stored->data->ballPositionX, x);

  // The right arrow is still down on the keyboard, but the game no longer has the keys.
  h.Frames(10 * kOneSecond);
  EXPECT_EQ(h.parts().entry->stepCount(), steps);
  EXPECT_EQ(h.parts().entry->accumulatedTime(), accumulated);
  EXPECT_EQ(h.Ball()->position()->x, x);
  EXPECT_TRUE(CaptionShown(h));

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  h.Frames(1);
  EXPECT_FALSE(CaptionShown(h));
  EXPECT_FALSE(h.engine().paused());
  // Resuming never runs the level fast: its rate of 30 steps a second, no catching up.
  const std::uint64_t resumed = h.parts().entry->stepCount();
  EXPECT_LE(resumed - steps, 1u);
  h.Frames(kOneSecond);
  EXPECT_NEAR(static_cast<double>(h.parts().entry->stepCount() - resumed), 30.0, 1.0);
}

TEST(WindowFocus, MinimisingPausesAndRestoringResumes) {
  TempFolder data;
  Handset h(data.path(), {});
  h.Frames(2);
  h.Tap(SDL_SCANCODE_RETURN);
  h.Frames(kOneSecond + 2);
  ASSERT_TRUE(h.parts().entry->Running());
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  h.Frames(1);
  const std::uint64_t steps = h.parts().entry->stepCount();
  h.Frames(kOneSecond);
  EXPECT_EQ(h.parts().entry->stepCount(), steps);
  EXPECT_TRUE(CaptionShown(h));
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  h.Frames(kOneSecond);
  EXPECT_GE(h.parts().entry->stepCount() - steps, 29u);
}

}  // namespace
}  // namespace kolo::test
