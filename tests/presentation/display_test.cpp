// The display's listeners, linked to a ball as the local player's view links them.

#include <gtest/gtest.h>

#include "engine/image.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "presentation/bonus_remain_listener.hpp"
#include "presentation/game_hud_builder.hpp"
#include "presentation/game_hud_manager.hpp"
#include "presentation/kolo_camera.hpp"
#include "presentation/life_remain_listener.hpp"
#include "presentation/local_player_listener.hpp"
#include "presentation/ring_remain_listener.hpp"
#include "presentation/scene_entity_view.hpp"
#include "presentation/score_text_listener.hpp"
#include "presentation_fixture.hpp"
#include "world/contexts.hpp"
#include "world/game_entity.hpp"

namespace kolo::test {
namespace {

// Counts the active icons: activeSelf() is a bool, so an active icon adds 1 and a hidden one 0.
int Shown(const std::vector<engine::SceneObject*>& icons) {
  int shown = 0;
  for (auto* icon : icons)
    shown += icon->activeSelf();
  return shown;
}

// Sets up a one-row level with five rings, the display, a camera and a ball with three lives, but
// leaves the ball unlinked. A test can therefore change the ball's components first and call
// LinkBall afterwards to see what the display shows at linking. The order of the members matters:
// they are destroyed in reverse, so the engine with its listeners goes before the contexts, and
// the contexts go before the level that the map component was given by address.
class DisplayTest : public ::testing::Test {
 protected:
  DisplayTest() : engine_(MakeEngine()) {
    level_ = MakeLevel({{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, 0, 0, 5);
    contexts_.game().ReplaceMap(&level_);
    engine::SceneObject& ui = engine_->scene().CreateObject("UI");
    hud_ = &BuildGameHud(ui, engine_->resources());
    ball_ = contexts_.game().CreateEntity();
    ball_->AddBall(BallForm::SmallBall);
    ball_->AddPosition(0, 0);
    ball_->AddLife(3);
    ball_->isLocalPlayer(true);
    cameraObject_ = &engine_->scene().CreateObject("Main Camera");
    camera_ = &cameraObject_->AddComponent<KoloCamera>();
  }
  // Makes the ball's view with its local-player listener, which links the display.
  void LinkBall() {
    // The listener is added first, so it is already on the object when the entity is linked.
    engine::SceneObject& view = engine_->scene().CreateObject("Ball");
    view.AddComponent<LocalPlayerListener>();
    view.AddComponent<SceneEntityView>().LinkToEntity(contexts_.game(), *ball_);
  }
  const std::vector<engine::SceneObject*>& LifeIcons() {
    return hud_->lifeRemainListener()->items();
  }
  const std::vector<engine::SceneObject*>& RingIcons() { return hud_->ringRemainListener()->items; }
  // Reads the bar through its child named "Fill", so the display builder must keep that name and
  // put an Image on it.
  float Fill() {
    return hud_->bonusRemainListener()
        ->object()
        .FindChild("Fill")
        ->GetComponent<engine::Image>()
        ->fillAmount();
  }
  std::string Score() {
    return hud_->scoreTextListener()->object().GetComponent<engine::Text>()->text();
  }

  LevelData level_;
  Contexts contexts_;
  std::unique_ptr<engine::Engine> engine_;
  GameHUDManager* hud_ = nullptr;
  GameEntity* ball_ = nullptr;
  engine::SceneObject* cameraObject_ = nullptr;
  KoloCamera* camera_ = nullptr;
};

// The limits come from the map: 10 tiles of 12 pixels give 0 to 120. No entity holds a collected
// count here, so all five ring icons show.
TEST_F(DisplayTest, TheLocalPlayerBindsTheCameraAndTheDisplay) {
  LinkBall();
  EXPECT_EQ(camera_->ballEntity(), ball_);
  EXPECT_EQ(camera_->minX(), 0);
  EXPECT_EQ(camera_->maxX(), 120);  // 10 tiles
  EXPECT_EQ(Shown(LifeIcons()), 3);
  EXPECT_EQ(Shown(RingIcons()), 5);
  // Exactly one listener of each kind: linking must not register the display twice.
  EXPECT_EQ(ball_->lifeListener()->value.size(), 1u);
  EXPECT_EQ(ball_->anyRingCollectedListener()->value.size(), 1u);
}

// The collected count sits on an entity of its own, not on the ball, and exists before linking so
// that the first display already shows 5 - 2 = 3.
TEST_F(DisplayTest, FiveRingsTwoCollectedShowThreeIcons) {
  GameEntity* collector = contexts_.game().CreateEntity();
  collector->AddRingCollected(2);
  LinkBall();
  EXPECT_EQ(Shown(RingIcons()), 3);
  for (int j = 0; j < 3; ++j)
    EXPECT_TRUE(RingIcons()[j]->activeSelf()) << "the first three icons";
  collector->ReplaceRingCollected(4);
  // The argument is 0 while the component says 4. One icon (5 - 4) proves that the listener reads
  // the count from the component; by the argument it would show five.
  hud_->ringRemainListener()->OnAnyRingCollected(*ball_, 0);
  EXPECT_EQ(Shown(RingIcons()), 1);
  collector->ReplaceRingCollected(9);  // more than the level holds: none, not a crash
  hud_->ringRemainListener()->OnAnyRingCollected(*ball_, 0);
  EXPECT_EQ(Shown(RingIcons()), 0);
}

// Linking shows the two lives the ball has at that moment. After that the listener goes by the
// value it is passed, as the ball's own component stays at 2; nine lives still show five icons,
// the most the row can show.
TEST_F(DisplayTest, LivesShowTheirCountAndNoneAtZeroOrBelow) {
  ball_->ReplaceLife(2);  // as restored from a snapshot
  LinkBall();
  EXPECT_EQ(Shown(LifeIcons()), 2);
  EXPECT_TRUE(LifeIcons()[0]->activeSelf());
  EXPECT_TRUE(LifeIcons()[1]->activeSelf());
  auto* lives = hud_->lifeRemainListener();
  lives->OnLife(*ball_, 5);
  EXPECT_EQ(Shown(LifeIcons()), 5);
  lives->OnLife(*ball_, 0);
  EXPECT_EQ(Shown(LifeIcons()), 0);
  lives->OnLife(*ball_, -3);
  EXPECT_EQ(Shown(LifeIcons()), 0);
  lives->OnLife(*ball_, 9);
  EXPECT_EQ(Shown(LifeIcons()), 5);
}

TEST_F(DisplayTest, TheScoreIsPlainDigits) {
  ball_->AddScore(12500);
  LinkBall();
  EXPECT_EQ(Score(), "12500");
  // The ball's component still holds 12500, so this text can come only from the argument.
  hud_->scoreTextListener()->OnScore(*ball_, -40);
  EXPECT_EQ(Score(), "-40");
  hud_->scoreTextListener()->OnScore(*ball_, 1234567);
  EXPECT_EQ(Score(), "1234567");
}

// The bar is the longest remaining time divided by 400, held at 1: 200 gives 0.5, an added 100
// changes nothing, and 500 gives 1.
TEST_F(DisplayTest, TheBarShowsTheLongestBonus) {
  LinkBall();
  EXPECT_EQ(Fill(), 0.0f);
  auto* bonus = hud_->bonusRemainListener();
  ball_->AddJumpBonusTime(200);
  bonus->OnJumpBonusTime(*ball_, 200);
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  ball_->AddSpeedBonusTime(100);
  bonus->OnSpeedBonusTime(*ball_, 100);
  EXPECT_FLOAT_EQ(Fill(), 0.5f) << "the longest one";
  ball_->AddGravityBonusTime(500);
  bonus->OnGravityBonusTime(*ball_, 500);
  EXPECT_FLOAT_EQ(Fill(), 1.0f) << "more than 400 shows full";
  // The component is removed before the listener is told, so that the listener finds only the
  // bonuses still running: jump with 200 is the longest again.
  ball_->RemoveGravityBonusTime();
  bonus->OnGravityBonusTimeRemoved(*ball_);
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  ball_->RemoveJumpBonusTime();
  bonus->OnJumpBonusTimeRemoved(*ball_);
  ball_->RemoveSpeedBonusTime();
  bonus->OnSpeedBonusTimeRemoved(*ball_);
  EXPECT_EQ(Fill(), 0.0f) << "every bonus over: empty";
  EXPECT_EQ(ball_->gravityBonusTimeRemovedListener()->value.size(), 1u);
}

TEST_F(DisplayTest, WithoutAHudManagerTheCameraIsStillBound) {
  // Running a frame lets the destruction take effect before the ball is linked. hud_ points to a
  // destroyed component from here on, so this test must not use the display helpers.
  engine_->scene().Destroy(hud_->object());
  engine_->RunFrames(1);
  LinkBall();
  EXPECT_EQ(camera_->ballEntity(), ball_);
  EXPECT_FALSE(ball_->hasLifeListener());
}

}  // namespace
}  // namespace kolo::test
