// Changes made inside a group's handler, while the outer change is still announcing: the
// inner change announces at once, and a group whose membership of the entity (or whose
// slot's component) the inner change moved on drops what it still had to announce of the
// outer one. So no group announces Added for an entity it no longer holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_context.hpp"
#include "world/ecs/collector.hpp"
#include "world/ecs/primary_entity_index.hpp"

namespace kolo::ecs {
namespace {

using namespace kolo::ecs::testing;

/// One announcement as a group's observer saw it (observers listen before the handler
/// that changes the entity, so they hear the outer announcement first): "name+" or "name-", and
/// whether the group held the entity at that moment.
struct Heard {
  std::string what;
  bool held;
  IComponent* component;
};

class NestedChanges : public ::testing::Test {
 protected:
  void Listen(Group& group, const std::string& name) {
    group.OnEntityAdded.Add([this, name](Group& g, Entity& e, int, IComponent* c) {
      heard.push_back({name + "+", g.ContainsEntity(e), c});
    });
    group.OnEntityRemoved.Add([this, name](Group& g, Entity& e, int, IComponent* c) {
      heard.push_back({name + "-", g.ContainsEntity(e), c});
    });
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Heard& h : heard)
      names.push_back(h.what);
    return names;
  }

  /// Every Added was announced while the group held the entity.
  void ExpectAddedOnlyWhileHeld() const {
    for (const Heard& h : heard) {
      if (h.what.back() == '+') {
        EXPECT_TRUE(h.held) << h.what << " for an entity not held";
      }
    }
  }

  std::unique_ptr<Context> context = MakeContext();
  Group& first = context->GetGroup(Matcher::AllOf({kA}));  // made first: announces first
  Group& second = context->GetGroup(Matcher::AnyOf({kA, kB}));
  std::vector<Heard> heard;
};

TEST_F(NestedChanges, RemovalInsideAddedLeavesNoLateAddedBehind) {
  Entity* e = context->CreateEntityBase();
  Listen(first, "first");
  Listen(second, "second");
  first.OnEntityAdded.Add(
      [](Group&, Entity& entity, int, IComponent*) { entity.RemoveComponent(kA); });
  Collector entered(second, GroupEvent::Added);
  e->AddComponent(kA, Make<A>(*e, kA));

  // The first group's handler took A away before the second group announced its
  // Added: the second announces the removal only, and nothing collects the entity.
  EXPECT_EQ(Names(), (std::vector<std::string>{"first+", "first-", "second-"}));
  ExpectAddedOnlyWhileHeld();
  EXPECT_FALSE(second.ContainsEntity(*e));
  EXPECT_EQ(entered.count(), 0) << "collected an entity the group does not hold";
}

TEST_F(NestedChanges, IndexOfTheLaterGroupHoldsOnlyMembers) {
  Group& keyed = context->GetGroup(Matcher::AllOf({kA, kC}).NoneOf({kB}));
  // Keyed by the entity's A, which stays: it leaves the group by gaining B.
  PrimaryEntityIndex<int> index("A", keyed, [](Entity& entity, IComponent*) {
    return static_cast<A*>(entity.GetComponent(kA))->value;
  });
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kC, Make<C>(*e, kC));
  first.OnEntityAdded.Add([](Group&, Entity& entity, int, IComponent*) {
    entity.AddComponent(kB, Make<B>(entity, kB));  // leaves the keyed group at once
  });
  e->AddComponent(kA, Make<A>(*e, kA, 7));
  EXPECT_FALSE(keyed.ContainsEntity(*e));
  EXPECT_EQ(index.GetEntity(7), nullptr) << "the index kept an entity its group lost";
}

TEST_F(NestedChanges, RemovalInsideAReplaceDropsItsAddedHalf) {
  Entity* e = context->CreateEntityBase();
  Listen(first, "first");
  Listen(second, "second");
  e->AddComponent(kA, Make<A>(*e, kA, 1));
  bool removing = true;
  first.OnEntityRemoved.Add([&removing](Group&, Entity& entity, int, IComponent*) {
    if (!removing) return;
    removing = false;
    entity.RemoveComponent(kA);
  });
  Collector entered(second, GroupEvent::Added);
  heard.clear();
  IComponent* replacement = Make<A>(*e, kA, 2);
  e->ReplaceComponent(kA, replacement);

  // The replace's removed half of the first group ran the handler, whose removal was
  // announced by both groups; neither then announces the replace's added half.
  EXPECT_EQ(Names(), (std::vector<std::string>{"first-", "first-", "second-"}));
  ExpectAddedOnlyWhileHeld();
  EXPECT_EQ(entered.count(), 0);
  EXPECT_FALSE(e->HasComponent(kA));
}

TEST_F(NestedChanges, ReAddInsideRemovedEndsWithTheGroupsHoldingIt) {
  Entity* e = context->CreateEntityBase();
  Listen(first, "first");
  Listen(second, "second");
  e->AddComponent(kA, Make<A>(*e, kA));
  bool readd = true;
  first.OnEntityRemoved.Add([&readd](Group&, Entity& entity, int, IComponent*) {
    if (!readd) return;
    readd = false;
    entity.AddComponent(kA, Make<A>(entity, kA));
  });
  heard.clear();
  e->RemoveComponent(kA);

  // The second group's removal is dropped: the re-add already announced it holds the
  // entity again, and the last word of every group matches what it holds.
  EXPECT_EQ(Names(), (std::vector<std::string>{"first-", "first+", "second+"}));
  ExpectAddedOnlyWhileHeld();
  EXPECT_TRUE(first.ContainsEntity(*e));
  EXPECT_TRUE(second.ContainsEntity(*e));
}

TEST_F(NestedChanges, ChangeOfAnotherKindKeepsEveryOuterAnnouncement) {
  // A handler that only adds a component none of these groups names (as trigger-driven
  // systems do) must not cost any group its announcement.
  Group& onlyC = context->GetGroup(Matcher::AllOf({kC}));
  Entity* e = context->CreateEntityBase();
  Listen(first, "first");
  Listen(second, "second");
  Listen(onlyC, "c");
  first.OnEntityAdded.Add([](Group&, Entity& entity, int, IComponent*) {
    if (!entity.HasComponent(kC)) entity.ReplaceComponent(kC, Make<C>(entity, kC));
  });
  e->AddComponent(kA, Make<A>(*e, kA));
  EXPECT_EQ(Names(), (std::vector<std::string>{"first+", "c+", "second+"}));

  heard.clear();
  IComponent* replacement = Make<A>(*e, kA);
  e->ReplaceComponent(kA, replacement);
  EXPECT_EQ(Names(), (std::vector<std::string>{"first-", "first+", "second-", "second+"}));
  EXPECT_EQ(heard[3].component, replacement);
}

TEST_F(NestedChanges, DestroyInsideAddedSilencesTheRest) {
  Entity* e = context->CreateEntityBase();
  Listen(first, "first");
  Listen(second, "second");
  first.OnEntityAdded.Add([](Group&, Entity& entity, int, IComponent*) { entity.Destroy(); });
  Collector entered(second, GroupEvent::Added);
  e->AddComponent(kA, Make<A>(*e, kA));
  EXPECT_EQ(Names(), (std::vector<std::string>{"first+", "first-", "second-"}));
  EXPECT_EQ(entered.count(), 0) << "a destroyed entity was collected as entering";
}

TEST_F(NestedChanges, LoneGroupsChangeInsideAnOuterChangeKeepsTheOuterAnnouncementsInOrder) {
  // C is watched by one group only, whose announcements take a shorter way; its handler
  // removes A again while the outer Add of A still has the second group to announce.
  Group& onlyC = context->GetGroup(Matcher::AllOf({kC}));
  Entity* e = context->CreateEntityBase();
  Listen(first, "first");
  Listen(onlyC, "c");
  Listen(second, "second");
  first.OnEntityAdded.Add([](Group&, Entity& entity, int, IComponent*) {
    entity.AddComponent(kC, Make<C>(entity, kC));
  });
  onlyC.OnEntityAdded.Add(
      [](Group&, Entity& entity, int, IComponent*) { entity.RemoveComponent(kA); });
  e->AddComponent(kA, Make<A>(*e, kA));

  EXPECT_EQ(Names(), (std::vector<std::string>{"first+", "c+", "first-", "second-"}));
  ExpectAddedOnlyWhileHeld();
  EXPECT_TRUE(onlyC.ContainsEntity(*e));
  EXPECT_FALSE(second.ContainsEntity(*e));

  // A removal through the lone group announces once, with the removed component.
  heard.clear();
  IComponent* c = e->GetComponent(kC);
  e->RemoveComponent(kC);
  ASSERT_EQ(Names(), (std::vector<std::string>{"c-"}));
  EXPECT_FALSE(heard[0].held);
  EXPECT_EQ(heard[0].component, c);
}

TEST_F(NestedChanges, AHandlerAddedDuringAChangeFirstHearsTheNextOne) {
  // The second group has no handler when A is added; the first group's handler gives it
  // one before the second's turn. That handler hears the next change, not this one.
  Entity* e = context->CreateEntityBase();
  std::vector<std::string> late;
  bool added = false;
  first.OnEntityAdded.Add([&](Group&, Entity&, int, IComponent*) {
    if (added) return;
    added = true;
    second.OnEntityAdded.Add([&late](Group&, Entity&, int, IComponent*) { late.push_back("+"); });
    second.OnEntityRemoved.Add([&late](Group&, Entity&, int, IComponent*) { late.push_back("-"); });
  });
  e->AddComponent(kA, Make<A>(*e, kA));
  EXPECT_TRUE(second.ContainsEntity(*e));
  EXPECT_TRUE(late.empty()) << "heard a change that began before it was added";
  e->ReplaceComponent(kA, Make<A>(*e, kA));
  EXPECT_EQ(late, (std::vector<std::string>{"-", "+"}));
}

}  // namespace
}  // namespace kolo::ecs
