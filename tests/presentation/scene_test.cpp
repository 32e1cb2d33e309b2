// The real GameSession drives the real views in a small level, and the frames are read
// back: the ball where the rules put it, the ring turning off, the exit's door sliding
// down over one second, the display, and the camera's limits and page flips.

#include <gtest/gtest.h>

#include <functional>

#include "engine/image.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "level/saved_game/save_data.hpp"
#include "presentation/exit_point_listener.hpp"
#include "presentation/game_hud_manager.hpp"
#include "presentation/global_audio_source.hpp"
#include "presentation/life_remain_listener.hpp"
#include "presentation/ring_remain_listener.hpp"
#include "presentation/score_text_listener.hpp"
#include "scene_harness.hpp"
#include "world/game_entity.hpp"

namespace kolo::test {
namespace {

using Rows = std::vector<std::vector<int>>;

// A box with brick borders; `paint` sets cells inside.
Rows Box(int w, int h) {
  Rows rows(h, std::vector<int>(w, 0));
  for (int i = 0; i < w; ++i)
    rows[0][i] = rows[h - 1][i] = 1;
  for (int j = 0; j < h; ++j)
    rows[j][0] = rows[j][w - 1] = 1;
  return rows;
}

// 16 x 10: the ball starts at (2, 7) on a floor (row 8), rolls over a speed tile (4, 8),
// through an upright ring (6, 6)-(6, 7) and stops at the right wall. The exit sits on a
// ledge at (10, 3)-(10, 4), out of the ball's reach, so the level runs on while its door
// opens.
LevelData RingLevel() {
  Rows rows = Box(16, 10);
  for (int i = 0; i < 16; ++i)
    rows[8][i] = 1;
  rows[8][4] = 38;
  rows[6][6] = 13;
  rows[7][6] = 14;
  rows[3][10] = rows[4][10] = 9;
  rows[5][10] = rows[5][11] = 1;
  return MakeLevel(rows, 2, 7, 1);
}

const std::string kTiles = "Sprites/Tiles/";
const std::string kViews = "Sprites/Views/";

class SceneTest : public ::testing::Test {
 protected:
  Rgba C(const std::string& path) const { return Assets().Colour(path); }

  // Runs frames until `done` or `limit` frames, counting the frames since the watched
  // exit opened (the one in which it opened counts 1).
  int RunUntil(const std::function<bool()>& done, int limit) {
    int frames = 0;
    while (!done() && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }
  void Frame() {
    harness.engine().RunFrames(1);
    if (watchedExit != nullptr && watchedExit->exitPoint()->isOpen) ++framesOpen;
  }

  GameEntity* watchedExit = nullptr;
  int framesOpen = 0;

  void ExpectBallDrawn(const engine::test::Picture& frame) {
    const PositionComponent* p = harness.Ball().position();
    // The small ball's image fills its 12 x 12 cell: its centre shows it.
    EXPECT_EQ(harness.AtLevel(frame, p->x + 6, p->y + 6), C(kViews + "ball_small"))
        << "ball at " << p->x << ", " << p->y;
  }

  SceneHarness harness;
};

TEST_F(SceneTest, TheViewsFollowTheRulesThroughARing) {
  LevelData level = RingLevel();
  int ringSounds = 0;
  GlobalAudioSource::Instance()->onPlayOneShot.Add([&](const engine::AudioClip*, float volume) {
    ++ringSounds;
    EXPECT_EQ(volume, 1.0f);
  });
  harness.Start(level);
  harness.engine().RunFrames(1);
  GameEntity& ring = harness.AtCell(6, 6);
  GameEntity& exitPoint = harness.AtCell(10, 3);
  watchedExit = &exitPoint;

  auto first = harness.Capture("start");
  EXPECT_EQ(harness.ViewLeft(), 0);  // held at the level's left end
  EXPECT_EQ(harness.ViewTop(), 0);
  ExpectBallDrawn(*first);
  // The ring's far (left) and near (right) rims, on.
  EXPECT_EQ(harness.AtLevel(*first, 74, 78), C(kViews + "ring_33_on_back"));
  EXPECT_EQ(harness.AtLevel(*first, 80, 78), C(kViews + "ring_33_on_front"));
  // The closed door fills the exit.
  EXPECT_EQ(harness.AtLevel(*first, 126, 42), C(kViews + "exit_door"));
  EXPECT_EQ(harness.AtLevel(*first, 126, 54), C(kViews + "exit_door"));

  harness.driver().holdRight = true;
  // The ball passes through the ring: in front of the far rim, behind the near one.
  // The ring's lower cell spans x 72..83: the far rim 72..77, the near one 78..83.
  RunUntil([&] { return harness.Ball().position()->x >= 68; }, 200);
  auto passing = harness.Capture("passing");
  const int ballX = harness.Ball().position()->x;
  ASSERT_LE(ballX, 74);
  EXPECT_EQ(harness.AtLevel(*passing, 74, 90), C(kViews + "ball_small"));
  const std::string rim = ring.ring()->collected ? "off" : "on";
  EXPECT_EQ(harness.AtLevel(*passing, 79, 90), C(kViews + "ring_33_" + rim + "_front"));

  // The exit opens in the step that takes the last ring, or soon after; count the frames
  // from the one in which it opened.
  RunUntil([&] { return ring.ring()->collected; }, 200);
  ASSERT_TRUE(ring.ring()->collected);
  auto collected = harness.Capture("collected");
  EXPECT_EQ(harness.AtLevel(*collected, 74, 78), C(kViews + "ring_33_off_back"));
  EXPECT_EQ(harness.AtLevel(*collected, 80, 78), C(kViews + "ring_33_off_front"));
  EXPECT_EQ(ringSounds, 1);

  // Once every ring is taken the door slides down 24 pixels over one second, linearly.
  RunUntil([&] { return exitPoint.exitPoint()->isOpen; }, 200);
  ASSERT_TRUE(exitPoint.exitPoint()->isOpen);
  ASSERT_LT(framesOpen, 30);
  engine::SceneObject* door = harness.scene()
                                  .FindComponent<ExitPointListener>()
                                  ->object()
                                  .FindChild("DoorSlot")
                                  ->FindChild("Door");
  // 2 units in 60 frames; the tween has run in each frame since the one it started in.
  EXPECT_NEAR(door->localPosition().y, 4.0f - framesOpen / 30.0f, 1e-4f);
  float last = door->localPosition().y;
  while (framesOpen < 30) {
    Frame();
    EXPECT_LT(door->localPosition().y, last);
    last = door->localPosition().y;
  }
  auto halfway = harness.Capture("door-halfway");
  EXPECT_NEAR(door->localPosition().y, 3.0f, 1e-4f);
  EXPECT_EQ(harness.AtLevel(*halfway, 126, 40), C(kViews + "exit_inside"));
  EXPECT_EQ(harness.AtLevel(*halfway, 126, 54), C(kViews + "exit_door"));
  harness.engine().RunFrames(29);
  EXPECT_GT(door->localPosition().y, ExitPointListener::kDoorOpenLocalY);
  harness.engine().RunFrames(1);
  EXPECT_FLOAT_EQ(door->localPosition().y, ExitPointListener::kDoorOpenLocalY);
  // The exit stays open, step after step; the door does not move again.
  harness.engine().RunFrames(20);
  EXPECT_FLOAT_EQ(door->localPosition().y, ExitPointListener::kDoorOpenLocalY);
  auto open = harness.Capture("door-open");
  EXPECT_EQ(harness.AtLevel(*open, 126, 42), C(kViews + "exit_inside"));
  EXPECT_EQ(harness.AtLevel(*open, 126, 54), C(kViews + "exit_inside"));
  // Behind the ledge's bricks below the exit.
  EXPECT_EQ(harness.AtLevel(*open, 126, 64), C(kTiles + "bricks_red_normal"));

  // The ball rests against the right wall; the view is held at the level's right end.
  RunUntil([&] { return harness.Ball().position()->x == 168 && harness.ViewLeft() == 60; }, 400);
  EXPECT_EQ(harness.ViewLeft(), 60);  // 192 - 132
  ExpectBallDrawn(*harness.Capture("right-end"));
}

// 11 x 5, shorter than the view's eight rows: the exit on the bottom row, (8, 3)-(8, 4),
// opened. Its door slid on below the map, where nothing hid it.
TEST_F(SceneTest, TheExitsDoorSlidesOutOfSightAtTheMapsEdge) {
  Rows rows = Box(11, 5);
  rows[3][8] = rows[4][8] = 9;
  LevelData level = MakeLevel(rows, 2, 2, 0);
  harness.Start(level);
  harness.engine().RunFrames(1);
  harness.AtCell(8, 3).ReplaceExitPoint(true);
  harness.engine().RunFrames(30);
  auto halfway = harness.Capture("short-door-halfway");
  ASSERT_EQ(harness.ViewTop(), 0);
  // Half of the door has gone down through the exit's lower cell; what would be below the
  // map is left as the sky behind it.
  EXPECT_EQ(harness.AtLevel(*halfway, 102, 54), C(kViews + "exit_door"));
  harness.engine().RunFrames(40);
  auto open = harness.Capture("short-door-open");
  EXPECT_EQ(harness.AtLevel(*open, 102, 54), C(kViews + "exit_inside"));
  const Rgba sky = harness.AtLevel(*open, 30, 80);  // below the map, far from the exit
  for (int y : {60, 66, 72, 80, 90})
    EXPECT_EQ(harness.AtLevel(*open, 102, y), sky) << "level pixel row " << y;
  for (int y : {66, 80})
    EXPECT_EQ(harness.AtLevel(*halfway, 102, y), sky) << "level pixel row " << y;
}

TEST_F(SceneTest, TheDisplayShowsLivesRingsScoreAndBonus) {
  LevelData level = RingLevel();
  harness.Start(level);
  harness.engine().RunFrames(1);
  GameHUDManager* hud = harness.scene().FindComponent<GameHUDManager>(true);
  ASSERT_NE(hud, nullptr);
  // Display pixels: the display's top row is window row 96.
  auto at = [&](const engine::test::Picture& f, int x, int y) { return f.At(x, 96 + y); };
  const Rgba life = C("Sprites/HUD/life_icon");
  const Rgba ringIcon = C("Sprites/HUD/ring_icon");
  const Rgba bar = C("Sprites/HUD/bonus_bar");
  const Rgba barBack = C("Sprites/HUD/bonus_bar_back");

  auto start = harness.Capture("display-start");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(at(*start, 6 + 10 * i, 6) == life, i < 3) << "life icon " << i;
  EXPECT_EQ(at(*start, 5, 18), ringIcon);
  EXPECT_NE(at(*start, 11, 18), ringIcon);
  EXPECT_EQ(at(*start, 60, 6), barBack);  // no bonus: the bar is empty
  EXPECT_EQ(hud->scoreTextListener()->object().GetComponent<engine::Text>()->text(), "0");

  harness.driver().holdRight = true;
  RunUntil([&] { return harness.Ball().hasSpeedBonusTime(); }, 200);
  harness.engine().RunFrames(1);
  auto bonus = harness.Capture("display-bonus");
  const int remain = harness.Ball().speedBonusTime()->remain;
  ASSERT_GT(remain, 390);
  EXPECT_EQ(at(*bonus, 57, 6), bar);
  EXPECT_EQ(at(*bonus, 90, 6), bar);  // nearly full: 36 pixels x remain / 400

  GameEntity& ring = harness.AtCell(6, 6);
  RunUntil([&] { return ring.ring()->collected; }, 200);
  harness.engine().RunFrames(2);
  auto after = harness.Capture("display-ring");
  EXPECT_NE(at(*after, 5, 18), ringIcon);  // no ring left
  EXPECT_EQ(hud->scoreTextListener()->object().GetComponent<engine::Text>()->text(),
            std::to_string(harness.Ball().score()->value));
  // The score's digits changed on screen.
  int changed = 0;
  for (int y = 0; y < 12; ++y) {
    for (int x = 94; x < 130; ++x)
      changed += at(*start, x, y) != at(*after, x, y);
  }
  EXPECT_GT(changed, 10);

  // 150 steps later the bar shows what is left.
  harness.engine().RunFrames(300);
  auto later = harness.Capture("display-later");
  const float fill = static_cast<float>(harness.Ball().speedBonusTime()->remain) / 400.0f;
  ASSERT_LT(fill, 0.7f);
  EXPECT_EQ(at(*later, 56 + static_cast<int>(36 * fill) - 2, 6), bar);
  EXPECT_EQ(at(*later, 56 + static_cast<int>(36 * fill) + 2, 6), barBack);
}

// A shaft 30 rows deep: the ball falls from row 1 and the view pages by 84 pixels.
TEST_F(SceneTest, TheCameraPagesDownAsTheBallFalls) {
  Rows rows = Box(13, 30);
  rows[7][0] = 2;  // a rubber block in the left wall, on the first page's last row
  LevelData level = MakeLevel(rows, 5, 1, 0);
  harness.Start(level);
  int lastTop = 0;
  bool flipped = false;
  for (int frame = 0; frame < 200 && !harness.Ball().isGrounded(); ++frame) {
    harness.engine().RunFrames(1);
    const int cy = harness.Ball().position()->y + 6;
    const int expected = ((cy - 12) / 84) * 84;
    ASSERT_EQ(harness.ViewTop(), expected) << "ball centre y " << cy;
    if (expected == 84 && lastTop == 0) {
      flipped = true;
      auto page = harness.Capture("page-two");
      ExpectBallDrawn(*page);
      // The old bottom row is the new top row.
      EXPECT_EQ(page->At(6, 6), C(kTiles + "bricks_blue_rubber"));
    }
    lastTop = expected;
  }
  EXPECT_TRUE(flipped);
  EXPECT_GE(lastTop, 168);
}

// A level restored from a snapshot: the ring already taken shows off at once and silently,
// the display shows the saved lives and rings at once.
TEST_F(SceneTest, ARestoredLevelShowsItsStateAtOnceAndSilently) {
  LevelData level = RingLevel();
  int sounds = 0;
  GlobalAudioSource::Instance()->onPlayOneShot.Add(
      [&](const engine::AudioClip*, float) { ++sounds; });
  KoloSaveData save;
  save.level = 1;
  GameSaveData snapshot;
  snapshot.valid = true;
  snapshot.life = 2;
  snapshot.score = 700;
  snapshot.ballPositionX = 100;
  snapshot.ballPositionY = 84;
  snapshot.collectedRing = 1;
  snapshot.ringCollecteds = std::vector<int>{level.GetIndexOf(6, 6)};
  save.data = snapshot;
  harness.Start(level, &save);
  harness.engine().RunFrames(1);
  auto frame = harness.Capture("restored");
  EXPECT_EQ(harness.AtLevel(*frame, 74, 78), C(kViews + "ring_33_off_back"));
  EXPECT_EQ(harness.AtLevel(*frame, 80, 78), C(kViews + "ring_33_off_front"));
  ExpectBallDrawn(*frame);
  GameHUDManager* hud = harness.scene().FindComponent<GameHUDManager>(true);
  int lives = 0;
  for (auto* icon : hud->lifeRemainListener()->items())
    lives += icon->activeSelf();
  EXPECT_EQ(lives, 2);
  EXPECT_EQ(hud->ringRemainListener()->remaining(), 0);
  EXPECT_EQ(hud->scoreTextListener()->object().GetComponent<engine::Text>()->text(), "700");
  harness.engine().RunFrames(30);
  EXPECT_EQ(sounds, 0);
  EXPECT_TRUE(harness.AtCell(10, 3).exitPoint()->isOpen) << "every ring taken: the exit opens";
}

// Starting a new game replaces the views: the old ones go with their entities, the old
// container with its service, and the new views follow the new entities.
TEST_F(SceneTest, EachStartMakesFreshViewsInAFreshContainer) {
  LevelData level = RingLevel();
  harness.Start(level);
  harness.engine().RunFrames(2);
  auto containers = [&] {
    int n = 0;
    for (auto* root : harness.scene().roots())
      n += root->name() == "ViewContainer" && !root->isDestroyed();
    return n;
  };
  EXPECT_EQ(containers(), 1);
  const std::size_t objects = harness.scene().objectCount();
  harness.Start(level);
  harness.engine().RunFrames(2);
  EXPECT_EQ(containers(), 1);
  EXPECT_EQ(harness.scene().objectCount(), objects) << "nothing left behind";
  ExpectBallDrawn(*harness.Capture("restarted"));
}

}  // namespace
}  // namespace kolo::test
