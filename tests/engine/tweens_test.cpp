/*
 * Checks easing curves by themselves and then tweens driven by the frame loop. A tween starts from
 * the current value of an object or rectangle, and RunFrames moves it on by 0.25 s a frame, so
 * expected positions follow from the number of frames run. The remaining tests cover the ways a
 * tween ends: by arriving, by being killed, or with its object.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/tweens.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
  friend void PrintTo(const EaseCase& c, std::ostream* out) {
    *out << (c.ease == Ease::Linear ? "linear" : "outcirc") << " at " << c.t;
  }
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

// Input outside 0 to 1 is held at the nearer end: 1.5 gives 1 and -1 gives 0. OutCirc is sqrt(1 -
// (t - 1)^2), so at 0.5 it gives sqrt(0.75), about 0.866, well past half way.
TEST_P(EaseTest, CurveGivesTheShareOfTheWay) {
  EXPECT_NEAR(Tweens::Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseTest,
                         ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f},
                                           EaseCase{Ease::Linear, 1.5f, 1.0f},
                                           EaseCase{Ease::OutCirc, 0.0f, 0.0f},
                                           EaseCase{Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
                                           EaseCase{Ease::OutCirc, 1.0f, 1.0f},
                                           EaseCase{Ease::OutCirc, -1.0f, 0.0f}));

class TweensTest : public ::testing::Test {
 protected:
  TweensTest() : engine_(test::HeadlessConfig(test::MakeTempDir("tween"))) {}
  Engine engine_;
};

TEST_F(TweensTest, LocalYReachesTheTargetExactlyAndThenStops) {
  SceneObject& door = engine_.scene().CreateObject("door");
  // A nonzero x shows that the tween changes y alone.
  door.localPosition({3, 0});
  const TweenId id = engine_.tweens().MoveLocalY(door, 2.0f, 1.0f, Ease::Linear);
  engine_.RunFrames(2);  // 0.5 s of 1 s
  EXPECT_FLOAT_EQ(door.localPosition().y, 1.0f);
  EXPECT_FLOAT_EQ(door.localPosition().x, 3.0f);
  // Five frames are 1.25 s, past the end, yet y must stop at exactly 2.
  engine_.RunFrames(3);
  EXPECT_FLOAT_EQ(door.localPosition().y, 2.0f);
  EXPECT_FALSE(engine_.tweens().IsPlaying(id));
  // Moves the door by hand; a tween still running would overwrite y in the next frame.
  door.localPosition({3, 0});
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(door.localPosition().y, 0.0f);
}

TEST_F(TweensTest, PingPongReturnsAlongTheSamePathWithoutEnd) {
  SceneObject& canvas = engine_.scene().CreateObject("canvas");
  SceneObject& title = engine_.scene().CreateObject("title", &canvas);
  auto& rect = title.AddComponent<RectTransform>();
  rect.anchoredPosition({0, 100});
  engine_.tweens().MoveAnchoredY(rect, 500.0f, 1.0f, Ease::OutCirc, Loop::PingPong);
  // With t at 0.25 the curve gives sqrt(0.4375), about 0.661, so y is about 364.6.
  const float out = 100.0f + 400.0f * std::sqrt(1.0f - 0.75f * 0.75f);  // at 0.25 s
  engine_.RunFrames(1);
  EXPECT_NEAR(rect.anchoredPosition().y, out, 1e-3);
  engine_.RunFrames(3);  // 1 s: at the far end
  EXPECT_NEAR(rect.anchoredPosition().y, 500.0f, 1e-3);
  engine_.RunFrames(3);  // 1.75 s: on the way back, where it was at 0.25 s
  EXPECT_NEAR(rect.anchoredPosition().y, out, 1e-3);
  // There and back takes 2 s, so 42 s is 21 whole trips and ends at the start value. So many
  // repeats would also reveal drift building up.
  engine_.RunFrames(1 + 4 * 40);  // 42 s: back at the start, still going
  EXPECT_NEAR(rect.anchoredPosition().y, 100.0f, 1e-3);
  EXPECT_EQ(engine_.tweens().playingCount(), 1u);
}

TEST_F(TweensTest, TweensDieWithTheirObject) {
  SceneObject& door = engine_.scene().CreateObject("door");
  engine_.tweens().MoveLocalY(door, 2.0f, 1.0f, Ease::Linear, Loop::PingPong);
  // The tween loops without end, so losing its object is the one thing here that can stop it.
  engine_.scene().Destroy(door);
  engine_.RunFrames(1);
  EXPECT_EQ(engine_.tweens().playingCount(), 0u);
}

TEST_F(TweensTest, KilledTweenLeavesTheValueWhereItWas) {
  SceneObject& door = engine_.scene().CreateObject("door");
  const TweenId id = engine_.tweens().MoveLocalY(door, 4.0f, 1.0f, Ease::Linear);
  engine_.RunFrames(1);
  engine_.tweens().Kill(id);
  engine_.RunFrames(2);
  // One frame covered a quarter of the way to 4. The value neither jumps to the target nor returns
  // to 0.
  EXPECT_FLOAT_EQ(door.localPosition().y, 1.0f);
}

}  // namespace
}  // namespace kolo::engine
