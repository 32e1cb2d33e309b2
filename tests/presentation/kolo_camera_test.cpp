/*
 * Checks where the camera looks for a given ball. The table test asks ViewFor directly for the
 * view's top left corner in level pixels, with no engine. The fixture tests put the component on a
 * scene object beside an engine camera, give it a ball entity and run a frame, after which the
 * object's position holds the result in units of 12 pixels with y pointing up. They also cover
 * what happens when the entity is no ball, stops being one or is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "presentation/kolo_camera.hpp"
#include "presentation_fixture.hpp"
#include "world/contexts.hpp"
#include "world/game_entity.hpp"

namespace kolo::test {
namespace {

// The ball's centre and the expected top left corner of the view, both in level pixels; the reason
// is printed when a row fails.
struct Follow {
  int cx, cy, left, top;
  const char* why;
};

// A level 20 tiles wide: limits 0 and 240, the default 11 x 8 view.
// clang-format off
const Follow kFollow[] = {
    {10, 50, 0, 0, "near the left end the view is held at 0"},
    {66, 50, 0, 0, "centred exactly at the left limit"},
    {67, 50, 1, 0, "one pixel past it the view follows"},
    {100, 50, 34, 0, "centred: 100 - 66"},
    {174, 50, 108, 0, "at the right limit"},
    {230, 50, 108, 0, "near the right end the view is held at 240 - 132"},
    {100, 12, 34, 0, "top of the first band"},
    {100, 95, 34, 0, "bottom of the first band"},
    {100, 96, 34, 84, "one pixel lower the view flips down a page"},
    {100, 179, 34, 84, "bottom of the second band"},
    {100, 180, 34, 168, "third page"},
    {100, 5, 34, 0, "in the top tile row the truncating division still gives 0"},
    {100, -30, 34, 0, "above the map, too"},
};
// clang-format on

TEST(KoloCameraFollow, KeepsTheBallCentredWithinTheLimitsAndPagesDown) {
  KoloCamera camera;
  camera.SetLimit(0, 240);
  for (const Follow& f : kFollow) {
    // Across, left is cx - 66, held between 0 and 240 - 132 = 108. Down, a page is 84 pixels, one
    // tile less than the view's 96, so neighbouring pages share a tile row: top is (cy - 12) / 84
    // * 84 in whole numbers. For cy 95 that is 83 / 84 = 0, for 96 it is 84 / 84 = 1 page, and for
    // 5 it is -7 / 84 = 0.
    const auto view = camera.ViewFor(f.cx, f.cy);
    EXPECT_EQ(view.left, f.left) << f.why;
    EXPECT_EQ(view.top, f.top) << f.why;
  }
}

class KoloCameraTest : public ::testing::Test {
 protected:
  KoloCameraTest() : engine_(MakeEngine()) {
    auto& object = engine_->scene().CreateObject("Main Camera");
    camera_ = &object.AddComponent<engine::Camera>();
    kolo_ = &object.AddComponent<KoloCamera>();
    kolo_->SetLimit(0, 240);
  }
  GameEntity& Ball(int x, int y, BallForm form) {
    GameEntity& ball = *contexts_.game().CreateEntity();
    ball.AddBall(form);
    ball.AddPosition(x, y);
    return ball;
  }
  // The camera moves while a frame runs, so a position read without one would still be the old
  // one.
  engine::Vec2 Moved() {
    engine_->RunFrames(1);
    return kolo_->object().position();
  }

  Contexts contexts_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Camera* camera_ = nullptr;
  KoloCamera* kolo_ = nullptr;
};

TEST_F(KoloCameraTest, PlacesTheCameraAtTheViewCentreAfterTheFrame) {
  // A small ball's centre is 6 pixels in from its position: 94 + 6 and 90 + 6.
  GameEntity& ball = Ball(94, 90, BallForm::SmallBall);  // centre (100, 96)
  kolo_->SetBall(ball);
  const engine::Vec2 at = Moved();
  EXPECT_FLOAT_EQ(at.x, (34.0f + 66.0f) / 12.0f);
  EXPECT_FLOAT_EQ(at.y, -(84.0f + 48.0f) / 12.0f);
  // The large ball's centre is 8 pixels in: (102, 98).
  ball.ReplaceBall(BallForm::LargeBall);
  // There is no second SetBall: the form is read again as the frame runs, and the view's left
  // moves from 36 - 2 to 36.
  EXPECT_FLOAT_EQ(Moved().x, (36.0f + 66.0f) / 12.0f);
}

TEST_F(KoloCameraTest, IgnoresWhatIsNotABallAndStopsWithoutComponents) {
  GameEntity& notBall = *contexts_.game().CreateEntity();
  notBall.AddPosition(500, 500);
  kolo_->SetBall(notBall);
  EXPECT_EQ(kolo_->ballEntity(), nullptr);
  kolo_->object().position({1.0f, 2.0f});
  EXPECT_EQ(Moved(), (engine::Vec2{1.0f, 2.0f})) << "nothing to follow: the camera stays";

  GameEntity& ball = Ball(94, 40, BallForm::SmallBall);
  kolo_->SetBall(ball);
  const engine::Vec2 following = Moved();
  ball.RemovePosition();
  // The position is back, at a place that would pull the view's left from 34 to 0. The camera
  // staying put is thus due to the missing ball component.
  ball.ReplacePosition(0, 0);
  ball.RemoveBall();
  EXPECT_EQ(Moved(), following) << "without BallComponent the camera stays";
}

TEST_F(KoloCameraTest, ForgetsADestroyedBall) {
  GameEntity& ball = Ball(94, 40, BallForm::SmallBall);
  kolo_->SetBall(ball);
  const engine::Vec2 following = Moved();
  // The reference is not to be used after this; the camera must drop its own hold on the entity as
  // well.
  ball.Destroy();
  EXPECT_EQ(kolo_->ballEntity(), nullptr);
  // A new entity may take the old one's place; the camera does not follow it.
  GameEntity& other = Ball(200, 200, BallForm::SmallBall);
  static_cast<void>(other);
  EXPECT_EQ(Moved(), following);
}

TEST_F(KoloCameraTest, CameraSizeSetsTheHalfHeight) {
  kolo_->SetCameraSize(15, 10);
  EXPECT_FLOAT_EQ(camera_->orthographicSize(), 5.0f);
  // Ten tiles of view height make a page of nine, 108 pixels: (200 - 12) / 108 is 1 in whole
  // numbers, so the top is 108.
  EXPECT_EQ(kolo_->ViewFor(200, 200).top, 108 * (188 / 108));
}

}  // namespace
}  // namespace kolo::test
