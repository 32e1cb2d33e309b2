/*
 * Checks the scene tree: ordering, activity, transforms, templates, copying and delayed
 * destruction. Small components defined here make hidden effects visible, by carrying a value,
 * holding references that a copy must rewire, or counting callbacks. Tests build a few objects
 * through the fixture's scene and inspect them directly; frames are run just where destruction has
 * to take effect. Objects belong to the scene, so references to them stop being valid once a frame
 * has removed them.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

#include "engine/clone_map.hpp"
#include "engine/scene.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

// Carries one plain value, enough to show that a copy takes over component data.
struct Health : Cloneable<Health> {
  int value = 0;
};

// Holds a reference to a component elsewhere in its tree, to check copies are rewired.
struct Link : Cloneable<Link> {
  Health* target = nullptr;
  SceneObject* other = nullptr;
  // Called for a copy, with a map from originals to their copies. A pointer to something inside
  // the copied tree is switched to its counterpart; a pointer to something outside it is left
  // alone.
  void RemapReferences(const CloneMap& map) override {
    map.Remap(target);
    map.Remap(other);
  }
};

struct Counter : Cloneable<Counter> {
  // Points to a counter owned by the test, or null when the event is not being counted. Copies
  // take over the pointer and so add to the same counter.
  int* awakes = nullptr;
  int* destroys = nullptr;
  void Awake() override {
    if (awakes != nullptr) ++*awakes;
  }
  void OnDestroy() override {
    if (destroys != nullptr) ++*destroys;
  }
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : engine_(test::HeadlessConfig(test::MakeTempDir("scene"))) {}
  Scene& scene() { return engine_.scene(); }
  Engine engine_;
};

TEST_F(SceneTest, CreatedObjectsKeepNameParentAndChildOrder) {
  SceneObject& root = scene().CreateObject("Tile Container");
  SceneObject& a = scene().CreateObject("a", &root);
  SceneObject& b = scene().CreateObject("b", &root);
  EXPECT_EQ(root.name(), "Tile Container");
  EXPECT_EQ(a.parent(), &root);
  ASSERT_EQ(root.children().size(), 2u);
  EXPECT_EQ(root.children()[1], &b);
  EXPECT_EQ(root.FindChild("b"), &b);
  EXPECT_EQ(scene().Find("b"), &b);
  EXPECT_NE(a.id(), b.id());
}

TEST_F(SceneTest, ReparentingAMiddleChildKeepsTheOrderOfTheOthers) {
  SceneObject& root = scene().CreateObject("root");
  SceneObject& a = scene().CreateObject("a", &root);
  SceneObject& b = scene().CreateObject("b", &root);
  SceneObject& c = scene().CreateObject("c", &root);
  // A null parent makes the object a root, placed after the existing roots.
  b.SetParent(nullptr);
  EXPECT_EQ(root.children(), (std::vector<SceneObject*>{&a, &c}));
  EXPECT_EQ(scene().roots().back(), &b);
  // Coming back appends b at the end; its old place between a and c is not remembered.
  b.SetParent(&root);
  EXPECT_EQ(root.children(), (std::vector<SceneObject*>{&a, &c, &b}));
}

TEST_F(SceneTest, HidingAParentHidesChildrenAndShowingRestoresOnlyActiveOnes) {
  SceneObject& root = scene().CreateObject("root");
  SceneObject& shown = scene().CreateObject("shown", &root);
  SceneObject& hidden = scene().CreateObject("hidden", &root);
  // An object's own flag and its effective state are separate. Hiding root leaves the flag of
  // shown set, so showing root brings shown back, while hidden stays off through its own flag.
  hidden.SetActive(false);
  root.SetActive(false);
  EXPECT_FALSE(shown.activeInHierarchy());
  EXPECT_TRUE(shown.activeSelf());
  root.SetActive(true);
  EXPECT_TRUE(shown.activeInHierarchy());
  EXPECT_FALSE(hidden.activeInHierarchy());
}

struct WorldCase {
  Vec2 parentPosition;
  Vec2 parentScale;
  float parentRotation;
  Vec2 childLocal;
  // Leaves out the grandparent's offset of (1, 1), which the test adds to both coordinates.
  Vec2 expectedWorld;
  friend void PrintTo(const WorldCase& c, std::ostream* out) {
    *out << "scale " << c.parentScale.x << "x" << c.parentScale.y << " turn " << c.parentRotation;
  }
};

class WorldPositionTest : public SceneTest, public ::testing::WithParamInterface<WorldCase> {};

// The local point is scaled, then rotated, then moved by the parent's position. Turning (1, 0) by
// 90 degrees gives (0, 1), and adding (5, 0) gives (5, 1). The negative scale mirrors x, so (2, 4)
// becomes (-2, 4). The way back through the setter must undo all of it.
TEST_P(WorldPositionTest, ChildWorldPositionGoesThroughParentChain) {
  const WorldCase& c = GetParam();
  SceneObject& grand = scene().CreateObject("grand");
  grand.localPosition({1.0f, 1.0f});
  SceneObject& parent = scene().CreateObject("parent", &grand);
  parent.localPosition(c.parentPosition);
  parent.localScale(c.parentScale);
  parent.localRotation(c.parentRotation);
  SceneObject& child = scene().CreateObject("child", &parent);
  child.localPosition(c.childLocal);
  const Vec2 world = child.position();
  EXPECT_NEAR(world.x, c.expectedWorld.x + 1.0f, 1e-5);
  EXPECT_NEAR(world.y, c.expectedWorld.y + 1.0f, 1e-5);
  // Setting the world position back gives the same local position.
  child.position(world);
  EXPECT_NEAR(child.localPosition().x, c.childLocal.x, 1e-5);
  EXPECT_NEAR(child.localPosition().y, c.childLocal.y, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Transforms, WorldPositionTest,
                         ::testing::Values(WorldCase{{2, -3}, {1, 1}, 0, {1, 1}, {3, -2}},
                                           WorldCase{{0, 0}, {2, 3}, 0, {1, 1}, {2, 3}},
                                           WorldCase{{5, 0}, {1, 1}, 90, {1, 0}, {5, 1}},
                                           WorldCase{{0, 0}, {-1, 1}, 0, {2, 4}, {-2, 4}}));

TEST_F(SceneTest, MovingAParentMovesChildrenAlreadyComputed) {
  SceneObject& parent = scene().CreateObject("parent");
  SceneObject& child = scene().CreateObject("child", &parent);
  child.localPosition({1, 0});
  // Reading the position here matters: a world position remembered from this call would be out of
  // date after the parent moves.
  EXPECT_FLOAT_EQ(child.position().x, 1.0f);
  parent.localPosition({10, 0});
  EXPECT_FLOAT_EQ(child.position().x, 11.0f);
  SceneObject& other = scene().CreateObject("other");
  other.localPosition({0, 5});
  // With true the world position is kept and the local one recomputed: (11, 0) under a parent at
  // (0, 5) gives (11, -5).
  child.SetParent(&other, true);
  EXPECT_FLOAT_EQ(child.position().x, 11.0f);
  EXPECT_FLOAT_EQ(child.localPosition().y, -5.0f);
}

TEST_F(SceneTest, CopyOfTemplateCopiesChildrenComponentsAndRewiresInnerReferences) {
  SceneObject& outside = scene().CreateObject("outside");
  SceneObject& tmpl = scene().CreateTemplate("Rings/Ring_13");
  SceneObject& body = scene().CreateObject("body", &tmpl);
  // Gives the child a state that differs from the default, so that losing it in the copy would
  // show.
  body.SetActive(false);
  body.localPosition({0, 2});
  body.AddComponent<Health>().value = 7;
  Link& link = tmpl.AddComponent<Link>();
  // One reference points inside the template and the other outside it, covering both outcomes of
  // remapping.
  link.target = body.GetComponent<Health>();
  link.other = &outside;

  ASSERT_EQ(scene().FindTemplate("Rings/Ring_13"), &tmpl);
  EXPECT_EQ(scene().FindTemplate("Rings/Ring_99"), nullptr);
  SceneObject& copy = scene().Instantiate(tmpl, &outside);
  EXPECT_FALSE(copy.isTemplate());
  EXPECT_EQ(copy.parent(), &outside);
  SceneObject* copiedBody = copy.FindChild("body");
  ASSERT_NE(copiedBody, nullptr);
  // The copy needs a body of its own, not a share in the template's.
  EXPECT_NE(copiedBody, &body);
  EXPECT_FALSE(copiedBody->activeSelf());
  EXPECT_EQ(copiedBody->localPosition(), (Vec2{0, 2}));
  Health* copiedHealth = copiedBody->GetComponent<Health>();
  ASSERT_NE(copiedHealth, nullptr);
  EXPECT_EQ(copiedHealth->value, 7);
  Link* copiedLink = copy.GetComponent<Link>();
  ASSERT_NE(copiedLink, nullptr);
  // The inner reference follows the copy, so changing the copy's Health through the link cannot
  // reach the template.
  EXPECT_EQ(copiedLink->target, copiedHealth);
  EXPECT_EQ(copiedLink->other, &outside);
}

TEST_F(SceneTest, TemplatesAreNotAwokenButTheirCopiesAre) {
  int awakes = 0;
  SceneObject& tmpl = scene().CreateTemplate("T");
  tmpl.AddComponent<Counter>().awakes = &awakes;
  EXPECT_EQ(awakes, 0);
  // Awake on a copy must see the counter pointer already copied from the template, otherwise
  // nothing would be counted.
  scene().Instantiate(tmpl);
  scene().Instantiate(tmpl);
  EXPECT_EQ(awakes, 2);
  // The template was created first and has a Counter too, yet the search must return the one on
  // the first copy.
  EXPECT_EQ(scene().FindComponent<Counter>(), scene().roots()[0]->GetComponent<Counter>());
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrameAndTakesDescendants) {
  int destroys = 0;
  SceneObject& root = scene().CreateObject("root");
  SceneObject& child = scene().CreateObject("child", &root);
  child.AddComponent<Counter>().destroys = &destroys;
  // Taken by value now, because child itself may not be touched after the frame that removes it.
  const auto childId = child.id();
  scene().Destroy(root);
  // A second request for the same object must be harmless: OnDestroy is still counted once.
  scene().Destroy(root);
  EXPECT_TRUE(root.isDestroyed());
  // Until the frame ends the object can still be found, even though it is already marked as
  // destroyed.
  EXPECT_NE(scene().FindById(childId), nullptr);
  EXPECT_EQ(destroys, 0);
  engine_.RunFrames(1);
  EXPECT_EQ(scene().FindById(childId), nullptr);
  EXPECT_EQ(destroys, 1);
  EXPECT_TRUE(scene().roots().empty());
}

TEST_F(SceneTest, ComponentsInChildrenIncludeInactiveOnlyWhenAsked) {
  SceneObject& root = scene().CreateObject("root");
  root.AddComponent<Health>();
  SceneObject& off = scene().CreateObject("off", &root);
  off.AddComponent<Health>();
  off.SetActive(false);
  std::vector<Health*> active;
  // The search starts at root itself, so its own Health is the single active result and the one on
  // off is skipped.
  root.GetComponentsInChildren(active);
  std::vector<Health*> all;
  root.GetComponentsInChildren(all, true);
  EXPECT_EQ(active.size(), 1u);
  EXPECT_EQ(all.size(), 2u);
  // Switching root off makes both components inactive, and the default search then finds none.
  root.SetActive(false);
  EXPECT_EQ(scene().FindComponent<Health>(), nullptr);
  EXPECT_EQ(scene().FindComponent<Health>(true), root.GetComponent<Health>());
}

TEST_F(SceneTest, ParentingUnderItsOwnDescendantIsRefused) {
  SceneObject& root = scene().CreateObject("root");
  SceneObject& child = scene().CreateObject("child", &root);
  // Accepting this would close a loop in which root is its own ancestor.
  EXPECT_THROW(root.SetParent(&child), std::logic_error);
  SceneObject& tmpl = scene().CreateTemplate("T");
  // A live object may not be moved under a template either.
  EXPECT_THROW(child.SetParent(&tmpl), std::logic_error);
}

}  // namespace
}  // namespace kolo::engine
