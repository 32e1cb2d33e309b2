// The views of single entities: made from templates through the view service, linked,
// following their entity's changes, and gone with it.

#include <gtest/gtest.h>

#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/tweens.hpp"
#include "presentation/exit_point_listener.hpp"
#include "presentation/game_over_listener.hpp"
#include "presentation/global_audio_source.hpp"
#include "presentation/i_game_controller.hpp"
#include "presentation/life_pickup_listener.hpp"
#include "presentation/position_listener.hpp"
#include "presentation/revival_point_listener.hpp"
#include "presentation/ring_listener.hpp"
#include "presentation/scene_entity_view.hpp"
#include "presentation/scene_view_service.hpp"
#include "presentation/singleton.hpp"
#include "presentation/view_template_reader.hpp"
#include "presentation_fixture.hpp"
#include "world/contexts.hpp"
#include "world/entity_event_system.hpp"
#include "world/game_entity.hpp"

namespace kolo::test {
namespace {

// Acts as the game controller and keeps its calls as text in the order they came. A test can then
// compare verdict, score and order in one go: GamePassed(0) followed by GameOver(12500) leaves
// "passed 0", "over 12500".
class RecordingController : public engine::Cloneable<RecordingController>, public IGameController {
 public:
  void GamePassed(int score) override { calls.push_back("passed " + std::to_string(score)); }
  void GameOver(int score) override { calls.push_back("over " + std::to_string(score)); }
  std::vector<std::string> calls;
};

// Gives each test its own contexts, engine, template reader and view service. Members are
// destroyed in reverse order of declaration, so contexts_ stands first: the engine and the views
// in its scene go while the entities they are linked to still exist.
class ViewTest : public ::testing::Test {
 protected:
  // reader_ takes its scene from engine_, so engine_ has to be declared before it. The scene is
  // bound before GlobalAudioSource::Instance() is called, because that call is given no scene of
  // its own.
  ViewTest() : engine_(MakeEngine()), reader_(scene(), engine_->resources()) {
    SingletonScene::Bind(&scene());
    service_ = std::make_unique<SceneViewService>(scene(), reader_);
    // Records one-shot sounds instead of listening for them. The clip is kept as a pointer, so
    // tests check which sound played by comparing it with what Clip() returns for the path.
    GlobalAudioSource::Instance()->onPlayOneShot.Add(
        [this](const engine::AudioClip* clip, float volume) {
          sounds_.push_back({clip, volume});
        });
  }
  // The service goes while the scene and the reader it was given still exist. Clearing the binding
  // afterwards keeps the next test from finding a pointer to this engine's scene.
  ~ViewTest() override {
    service_.reset();
    SingletonScene::Bind(nullptr);
  }
  engine::Scene& scene() { return engine_->scene(); }
  GameEntity& NewEntity() { return *contexts_.game().CreateEntity(); }
  // The service's result is not used here. The new view is found as the last child of the
  // service's container, so the helper has to look before another object is added there.
  engine::SceneObject& Spawn(GameEntity& entity, const std::string& asset) {
    service_->Spawn(contexts_.game(), entity, asset);
    engine::SceneObject* container = scene().FindById(service_->containerId());
    return *container->children().back();
  }
  const engine::AudioClip* Clip(const char* path) { return engine_->resources().LoadClip(path); }

  Contexts contexts_;
  std::unique_ptr<engine::Engine> engine_;
  ViewTemplateReader reader_;
  std::unique_ptr<SceneViewService> service_;
  std::vector<std::pair<const engine::AudioClip*, float>> sounds_;
};

// One world unit is 12 level pixels and the y axis is turned over: 24 / 12 = 2 and -(36 / 12) =
// -3. After the move, 30 / 12 = 2.5 and -(6 / 12) = -0.5.
TEST_F(ViewTest, ABallAtLevelPixel24And36StandsAtWorld2AndMinus3) {
  GameEntity& ball = NewEntity();
  ball.AddPosition(24, 36);
  engine::SceneObject& view = Spawn(ball, "MoveSpike");
  EXPECT_EQ(view.position(), (engine::Vec2{2.0f, -3.0f}));
  ball.ReplacePosition(30, 6);
  // Listeners hear changes from the event systems; call as they would.
  view.GetComponent<PositionListener>()->OnPosition(ball, 30, 6);
  EXPECT_EQ(view.position(), (engine::Vec2{2.5f, -0.5f}));
  // Spawning registered one position listener, and replacing the position neither added another
  // nor dropped it.
  EXPECT_EQ(ball.positionListener()->value.size(), 1u);
}

// An absent template is not treated as an error. The entity still gets an object named after the
// asset, without children but with its link, and nothing is written to stderr.
TEST_F(ViewTest, AMissingTemplateGivesAnEmptyLinkedObject) {
  GameEntity& entity = NewEntity();
  testing::internal::CaptureStderr();
  engine::SceneObject& view = Spawn(entity, "Nowhere/Nothing");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(view.name(), "Nowhere/Nothing");
  EXPECT_TRUE(view.children().empty());
  auto* link = view.GetComponent<SceneEntityView>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->gameEntity(), &entity);
  EXPECT_EQ(link->gameContext(), &contexts_.game());
  EXPECT_EQ(view.parent()->name(), "ViewContainer");
}

TEST_F(ViewTest, DestroyingTheEntityDestroysItsViewAtTheEndOfTheFrame) {
  GameEntity& entity = NewEntity();
  entity.AddPosition(12, 12);
  entity.AddRing(false);
  // Only the id is kept, because a reference to the view would dangle once the frame has ended.
  const std::uint64_t id = Spawn(entity, "Rings/Ring_17").id();
  entity.Destroy();
  // Destroying the entity marks the view at once, but the scene can still find it until the frame
  // runs. Code in the same frame may therefore meet a view with isDestroyed() set.
  ASSERT_NE(scene().FindById(id), nullptr);
  EXPECT_TRUE(scene().FindById(id)->isDestroyed());
  engine_->RunFrames(1);
  EXPECT_EQ(scene().FindById(id), nullptr);
}

TEST_F(ViewTest, AViewGoneFirstLetsGoOfItsEntity) {
  GameEntity& entity = NewEntity();
  entity.AddPosition(12, 12);
  engine::SceneObject& view = Spawn(entity, "LifePickup");
  // Destruction takes effect at the end of a frame, so a frame has to run before the entity's
  // listeners are checked.
  scene().Destroy(view);
  engine_->RunFrames(1);
  EXPECT_FALSE(entity.hasPositionListener()) << "the position listener removed itself";
  entity.Destroy();  // would reach the gone view if it were still subscribed
}

// A view that goes first (the scene closing while the game lives on) must leave none of its
// listeners on the entity: an event system would call them through freed memory.
TEST_F(ViewTest, AViewGoneFirstLeavesNoListenerOnItsEntity) {
  // Each entity carries the component its view reports on. The ball is the widest case, with four
  // listeners to take back: ball, death, game over and local player.
  GameEntity& ring = NewEntity();
  ring.AddRing(false);
  GameEntity& exitPoint = NewEntity();
  exitPoint.AddExitPoint(false);
  GameEntity& life = NewEntity();
  life.AddLifePickup(false);
  GameEntity& point = NewEntity();
  point.AddRevivalPoint(false);
  GameEntity& ball = NewEntity();
  ball.AddBall(BallForm::SmallBall);
  for (auto [entity, asset] : {std::pair{&ring, "Rings/Ring_17"},
                               {&exitPoint, "ExitPoint"},
                               {&life, "LifePickup"},
                               {&point, "RevivalPoint"},
                               {&ball, "Ball"}})
    scene().Destroy(Spawn(*entity, asset));
  engine_->RunFrames(1);

  EXPECT_FALSE(ring.hasRingListener());
  EXPECT_FALSE(exitPoint.hasExitPointListener());
  EXPECT_FALSE(life.hasLifePickupListener());
  EXPECT_FALSE(point.hasRevivalPointListener());
  EXPECT_FALSE(ball.hasBallListener());
  EXPECT_FALSE(ball.hasDeathListener());
  EXPECT_FALSE(ball.hasGameOverListener());
  EXPECT_FALSE(ball.hasLocalPlayerListener());
  if (ring.hasRingListener()) return;  // the event system below would reach the gone view

  // The rules go on: the ring's event system now finds nobody to call.
  RingEventSystem events(contexts_);
  // With a living view, a change from false to true is what swaps the ring's look and plays its
  // sound. An empty sounds_ after Execute() shows that no listener was reached.
  ring.ReplaceRing(true);
  events.Execute();
  EXPECT_TRUE(sounds_.empty());
}

TEST_F(ViewTest, ARingRestoredAsCollectedIsSilentOneCollectedInPlayPlaysOnce) {
  GameEntity& restored = NewEntity();
  restored.AddRing(true);
  // The mute has to be set before Spawn, since the view takes on the entity's current state while
  // it is being made and a collected ring would otherwise sound then.
  restored.isMute(true);
  engine::SceneObject& quiet = Spawn(restored, "Rings/Ring_13");
  EXPECT_FALSE(quiet.FindChild("On")->activeSelf());
  EXPECT_TRUE(quiet.FindChild("Off")->activeSelf());
  EXPECT_TRUE(sounds_.empty());

  GameEntity& ring = NewEntity();
  ring.AddRing(false);
  engine::SceneObject& view = Spawn(ring, "Rings/Ring_13");
  EXPECT_TRUE(view.FindChild("On")->activeSelf());
  EXPECT_FALSE(view.FindChild("Off")->activeSelf());
  EXPECT_TRUE(sounds_.empty());
  // The same change arriving during play, on an entity that is not muted: On and Off swap, and one
  // sound is heard at full volume.
  view.GetComponent<RingListener>()->OnRing(ring, true);
  EXPECT_FALSE(view.FindChild("On")->activeSelf());
  EXPECT_TRUE(view.FindChild("Off")->activeSelf());
  ASSERT_EQ(sounds_.size(), 1u);
  EXPECT_EQ(sounds_[0].first, Clip("Sounds/ring"));
  EXPECT_EQ(sounds_[0].second, 1.0f);
}

// Both halves share sounds_. The life pickup adds one entry and the muted revival point none, so
// the count of 1 at the end checks both.
TEST_F(ViewTest, PickupsAndRevivalPointsShowTheirStateAndSoundOnlyInPlay) {
  GameEntity& life = NewEntity();
  life.AddLifePickup(false);
  engine::SceneObject& lifeView = Spawn(life, "LifePickup");
  auto* lifeRenderer = lifeView.GetComponent<engine::SpriteRenderer>();
  EXPECT_TRUE(lifeRenderer->enabled());
  lifeView.GetComponent<LifePickupListener>()->OnLifePickup(life, true);
  EXPECT_FALSE(lifeRenderer->enabled());

  GameEntity& point = NewEntity();
  point.AddRevivalPoint(false);
  engine::SceneObject& pointView = Spawn(point, "RevivalPoint");
  auto* pointRenderer = pointView.GetComponent<engine::SpriteRenderer>();
  // The sprite is remembered before activation, so the test can tell that it changes and then
  // comes back without naming either picture.
  const auto normal = pointRenderer->sprite();
  point.isMute(true);
  pointView.GetComponent<RevivalPointListener>()->OnRevivalPoint(point, true);
  EXPECT_NE(pointRenderer->sprite(), normal);
  pointView.GetComponent<RevivalPointListener>()->OnRevivalPoint(point, false);
  EXPECT_EQ(pointRenderer->sprite(), normal);

  ASSERT_EQ(sounds_.size(), 1u) << "the muted revival point made no sound";
  EXPECT_EQ(sounds_[0].first, Clip("Sounds/life"));
}

TEST_F(ViewTest, TheExitOpensOnceAndAClosedCallDoesNothing) {
  GameEntity& exitPoint = NewEntity();
  exitPoint.AddExitPoint(false);
  engine::SceneObject& view = Spawn(exitPoint, "ExitPoint");
  auto* listener = view.GetComponent<ExitPointListener>();
  // Other tweens may already be running, so the checks compare against this count instead of a
  // fixed number.
  const std::size_t before = engine_->tweens().playingCount();
  listener->OnExitPoint(exitPoint, false);
  EXPECT_FALSE(listener->opened());
  EXPECT_EQ(engine_->tweens().playingCount(), before);
  listener->OnExitPoint(exitPoint, true);
  EXPECT_TRUE(listener->opened());
  EXPECT_EQ(engine_->tweens().playingCount(), before + 1);
  // Once opened, the listener ignores both a repeated opening and a closing call, so the count
  // stays at before + 1.
  listener->OnExitPoint(exitPoint, true);
  listener->OnExitPoint(exitPoint, false);
  EXPECT_EQ(engine_->tweens().playingCount(), before + 1) << "a second opening starts nothing";
  // A new view of a new level starts closed.
  GameEntity& next = NewEntity();
  next.AddExitPoint(true);
  EXPECT_TRUE(Spawn(next, "ExitPoint").GetComponent<ExitPointListener>()->opened())
      << "an exit restored open shows open at once";
}

TEST_F(ViewTest, TheEndOfALevelGoesToTheGameControllerWithTheScore) {
  GameEntity& ball = NewEntity();
  engine::SceneObject& view = Spawn(ball, "Ball");
  auto* listener = view.GetComponent<GameOverListener>();
  // The controller does not exist yet when the view is made and this call is made. The later calls
  // do reach it, so the listener has to look it up when the level ends and not keep an early null.
  listener->OnGameOver(ball, true);  // no controller: nothing happens
  auto& controller = scene().CreateObject("GameController").AddComponent<RecordingController>();
  listener->OnGameOver(ball, true);  // no score: 0
  // The flag picks the method, true for GamePassed and false for GameOver, and the score is read
  // from the entity at the time of the call.
  ball.AddScore(12500);
  listener->OnGameOver(ball, false);
  EXPECT_EQ(controller.calls, (std::vector<std::string>{"passed 0", "over 12500"}));
}

}  // namespace
}  // namespace kolo::test
