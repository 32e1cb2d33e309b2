/*
 * Spawns and despawns copies of a template object through ObjectPool and checks that freed copies
 * are used again. The fixture builds the template, a tile with one coloured child, and a container
 * to spawn under. Tile counts the pool's notifications, so a count of 2 proves reuse and a count
 * of 1 a new copy. Each test makes its own pool on the fixture's scene, and that pool is gone
 * before the engine is.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object_pool.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

// Counts its notifications and resets its renderer on spawn, as a tile view would.
struct Tile : Cloneable<Tile>, Poolable {
  int spawns = 0;
  int despawns = 0;
  bool activeAtSpawn = false;
  void OnSpawn() override {
    ++spawns;
    // Noted during the call, because a check after Spawn could not tell whether the object was
    // active before or after the notification.
    activeAtSpawn = object().activeInHierarchy();
    // Clears the template's opaque red. An alpha of 0 after Spawn then shows that the notification
    // reached this copy.
    if (auto* r = object().GetComponentInChildren<SpriteRenderer>(true)) r->color({0, 0, 0, 0});
  }
  void OnDespawn() override { ++despawns; }
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() : engine_(test::HeadlessConfig(test::MakeTempDir("pool"))) {
    prototype_ = &engine_.scene().CreateTemplate("Tile");
    prototype_->AddComponent<Tile>();
    SceneObject& background = engine_.scene().CreateObject("background", prototype_);
    background.AddComponent<SpriteRenderer>().color({1, 0, 0, 1});
    container_ = &engine_.scene().CreateObject("Tile Container");
    // Moved off the origin so that world and local positions differ: a tile spawned at world (3,
    // -2) must end up at local (2, -3).
    container_->localPosition({1, 1});
  }
  Engine engine_;
  SceneObject* prototype_ = nullptr;
  SceneObject* container_ = nullptr;
};

TEST_F(ObjectPoolTest, SpawnPlacesACopyAtAWorldPositionUnderTheParentAndNotifies) {
  ObjectPool pool(engine_.scene(), *prototype_);
  SceneObject& tile = pool.Spawn({3, -2}, container_);
  EXPECT_FALSE(tile.isTemplate());
  EXPECT_EQ(tile.parent(), container_);
  EXPECT_EQ(tile.position(), (Vec2{3, -2}));
  EXPECT_EQ(tile.localPosition(), (Vec2{2, -3}));
  Tile* view = tile.GetComponent<Tile>();
  EXPECT_EQ(view->spawns, 1);
  EXPECT_TRUE(view->activeAtSpawn);
  EXPECT_EQ(tile.FindChild("background")->GetComponent<SpriteRenderer>()->color().a, 0.0f);
  EXPECT_EQ(pool.spawnedCount(), 1u);
}

TEST_F(ObjectPoolTest, DespawnIsImmediateAndTheObjectIsReused) {
  ObjectPool pool(engine_.scene(), *prototype_);
  SceneObject& first = pool.Spawn({0, 0}, container_);
  EXPECT_TRUE(pool.Despawn(first));
  EXPECT_FALSE(first.activeSelf());
  EXPECT_EQ(first.GetComponent<Tile>()->despawns, 1);
  EXPECT_FALSE(pool.Despawn(first));  // already free
  // Freed under the container and spawned under no parent, so reuse has to replace the old parent
  // and position.
  SceneObject& again = pool.Spawn({5, 5}, nullptr);
  EXPECT_EQ(&again, &first);
  EXPECT_TRUE(again.activeSelf());
  EXPECT_EQ(again.parent(), nullptr);
  EXPECT_EQ(again.GetComponent<Tile>()->spawns, 2);
  EXPECT_EQ(pool.freeCount(), 0u);
}

TEST_F(ObjectPoolTest, PrewarmedCopiesAreHiddenUntilSpawned) {
  ObjectPool pool(engine_.scene(), *prototype_, 3);
  EXPECT_EQ(pool.freeCount(), 3u);
  std::vector<Tile*> tiles;
  // Passing true includes inactive objects. The template also carries a Tile, yet only the 3
  // copies are found.
  engine_.scene().FindComponents(tiles, true);
  ASSERT_EQ(tiles.size(), 3u);
  for (Tile* t : tiles)
    EXPECT_FALSE(t->object().activeSelf());
  pool.Spawn({0, 0}, container_);
  EXPECT_EQ(pool.freeCount(), 2u);
  // Each tile is two objects, itself and its background: 2 + 6 + 1 = 9. Spawn took one of the
  // waiting copies, so it adds nothing.
  EXPECT_EQ(engine_.scene().objectCount(), 2u + 3u * 2u + 1u);  // template (2), copies, container
}

TEST_F(ObjectPoolTest, ObjectNotFromThePoolIsLeftAlone) {
  ObjectPool pool(engine_.scene(), *prototype_);
  // Copied from the same template but by the scene, so the pool has to go by the object and not by
  // what it was made from.
  SceneObject& stranger = engine_.scene().Instantiate(*prototype_);
  EXPECT_FALSE(pool.Despawn(stranger));
  EXPECT_TRUE(stranger.activeSelf());
}

TEST_F(ObjectPoolTest, DestroyedFreeObjectIsNotHandedOutAgain) {
  ObjectPool pool(engine_.scene(), *prototype_);
  SceneObject& tile = pool.Spawn({0, 0}, container_);
  pool.Despawn(tile);
  // The freed tile goes with its former parent while the pool still counts on it.
  engine_.scene().Destroy(*container_);
  // A frame passes so that the destruction is carried through before the next spawn.
  engine_.RunFrames(1);
  SceneObject& fresh = pool.Spawn({0, 0}, nullptr);
  // The count is compared and not the address, since a new object may land where the old one was.
  EXPECT_EQ(fresh.GetComponent<Tile>()->spawns, 1);
}

}  // namespace
}  // namespace kolo::engine
