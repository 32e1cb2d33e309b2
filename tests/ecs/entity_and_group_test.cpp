/*
 * Pins down the contract between entities, groups and their context: which events a component
 * change raises and in what order, how groups track membership, which misuse throws, and when a
 * destroyed entity can be reused. A change on an entity updates the groups first and then notifies
 * their handlers, which may change entities themselves. Entities are counted by holder: the
 * context is one, and an entity returns to the reusable ones only when its last holder lets go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_context.hpp"
#include "world/ecs/exceptions.hpp"

namespace kolo::ecs {
namespace {

using namespace kolo::ecs::testing;

// One group event: the group's label with "+" for added or "-" for removed, the component index,
// and the component pointer, kept for comparing identity.
struct Recorded {
  std::string what;
  int index;
  IComponent* component;
};

class GroupEvents : public ::testing::Test {
 protected:
  // Subscribes to both events and appends them to the shared log, so the order across several
  // groups can be read from it. The handlers keep the name pointer, not a copy, so pass a string
  // literal.
  void Record(Group& group, const char* name) {
    group.OnEntityAdded.Add([this, name](Group&, Entity&, int i, IComponent* c) {
      log.push_back({std::string(name) + "+", i, c});
    });
    group.OnEntityRemoved.Add([this, name](Group&, Entity&, int i, IComponent* c) {
      log.push_back({std::string(name) + "-", i, c});
    });
  }

  std::unique_ptr<Context> context = MakeContext();
  std::vector<Recorded> log;
};

// Both components hold 5, yet the replace is not treated as a no-op. Handlers can rely on seeing
// the old object on removal and the new one on adding.
TEST_F(GroupEvents, ReplaceNotifiesRemovedWithOldThenAddedWithNewEvenWhenEqual) {
  Group& group = context->GetGroup(Matcher::AllOf({kA}));
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA, 5));
  IComponent* first = e->GetComponent(kA);
  // Subscribed after the first add, so the log holds only the two events of the replace.
  Record(group, "g");
  IComponent* second = Make<A>(*e, kA, 5);
  e->ReplaceComponent(kA, second);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].what, "g-");
  EXPECT_EQ(log[0].component, first);
  EXPECT_EQ(log[1].what, "g+");
  EXPECT_EQ(log[1].component, second);
}

// A component pointer must not be kept across a replace: the next Make of that type may reuse the
// object for something else.
TEST_F(GroupEvents, ReplaceRecyclesTheOldObjectThroughThePool) {
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA, 1));
  IComponent* first = e->GetComponent(kA);
  e->ReplaceComponent(kA, Make<A>(*e, kA, 2));
  EXPECT_EQ(Make<A>(*e, kA), first) << "the replaced object is handed out again";
}

// A handler on one group can query another and get the membership after the change, whichever
// group notifies first.
TEST_F(GroupEvents, AllGroupsAreUpToDateBeforeAnyNotifies) {
  Group& onlyA = context->GetGroup(Matcher::AllOf({kA}));
  Group& aAndB = context->GetGroup(Matcher::AllOf({kA, kB}));
  Group& anyAB = context->GetGroup(Matcher::AnyOf({kA, kB}));
  Entity* e = context->CreateEntityBase();
  // With B already present, adding A makes the entity join onlyA and aAndB in the same change,
  // while anyAB held it before.
  e->AddComponent(kB, Make<B>(*e, kB));
  std::vector<bool> seen;
  onlyA.OnEntityAdded.Add([&](Group&, Entity& entity, int, IComponent*) {
    seen.push_back(aAndB.ContainsEntity(entity));
  });
  e->AddComponent(kA, Make<A>(*e, kA));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0]) << "the other group already holds the entity";
  EXPECT_EQ(anyAB.count(), 1);

  std::vector<bool> stillIn;
  onlyA.OnEntityRemoved.Add([&](Group&, Entity& entity, int, IComponent*) {
    stillIn.push_back(aAndB.ContainsEntity(entity));
  });
  // Removal keeps the same rule: by the time onlyA notifies, aAndB has already let the entity go.
  e->RemoveComponent(kA);
  ASSERT_EQ(stillIn.size(), 1u);
  EXPECT_FALSE(stillIn[0]);
}

// The handler adds B while the add of A is still notifying. "b+" lands between the start and end
// marks, so nested events are delivered at once rather than queued until the outer one finishes.
TEST_F(GroupEvents, NotificationsAreReentrant) {
  Group& groupA = context->GetGroup(Matcher::AllOf({kA}));
  Group& groupB = context->GetGroup(Matcher::AllOf({kB}));
  Record(groupB, "b");
  Entity* e = context->CreateEntityBase();
  groupA.OnEntityAdded.Add([&](Group&, Entity& entity, int, IComponent*) {
    log.push_back({"a+ start", 0, nullptr});
    entity.AddComponent(kB, Make<B>(entity, kB));
    log.push_back({"a+ end", 0, nullptr});
  });
  e->AddComponent(kA, Make<A>(*e, kA));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].what, "a+ start");
  EXPECT_EQ(log[1].what, "b+");
  EXPECT_EQ(log[2].what, "a+ end");
}

// Adding the excluded C takes the entity out of the group, and removing C brings it back although
// A never changed.
TEST_F(GroupEvents, NoneOfAndAnyOfMatchersFollowChanges) {
  Group& aNotC = context->GetGroup(Matcher::AllOf({kA}).NoneOf({kC}));
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA));
  EXPECT_EQ(aNotC.count(), 1);
  e->AddComponent(kC, Make<C>(*e, kC));
  EXPECT_EQ(aNotC.count(), 0);
  e->RemoveComponent(kC);
  EXPECT_EQ(aNotC.count(), 1);
  EXPECT_EQ(&context->GetGroup(Matcher::AllOf({kA}).NoneOf({kC})), &aNotC)
      << "an equal matcher yields the same group";
}

// A group created after the fact is filled from the entities that already match, here in creation
// order.
TEST_F(GroupEvents, GroupMadeLateHoldsExistingMembers) {
  Entity* e1 = context->CreateEntityBase();
  Entity* e2 = context->CreateEntityBase();
  e1->AddComponent(kA, Make<A>(*e1, kA));
  e2->AddComponent(kA, Make<A>(*e2, kA));
  Group& group = context->GetGroup(Matcher::AllOf({kA}));
  std::vector<Entity*> snapshot;
  group.GetEntities(snapshot);
  EXPECT_EQ(snapshot, (std::vector<Entity*>{e1, e2}));
  // GetSingleEntity throws while the group holds two members and returns the remaining one after a
  // removal.
  EXPECT_THROW(group.GetSingleEntity(), GroupSingleEntityException);
  e1->RemoveComponent(kA);
  EXPECT_EQ(group.GetSingleEntity(), e2);
}

// Adding to a filled slot and reading or removing an empty one throw, and a destroyed entity
// refuses both new components and a second Destroy.
TEST(EntityErrors, MisuseOfSlotsThrows) {
  auto context = MakeContext();
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA));
  EXPECT_THROW(e->AddComponent(kA, Make<A>(*e, kA)), EntityAlreadyHasComponentException);
  EXPECT_THROW(e->RemoveComponent(kB), EntityDoesNotHaveComponentException);
  EXPECT_THROW(e->GetComponent(kB), EntityDoesNotHaveComponentException);
  e->Destroy();
  EXPECT_THROW(e->AddComponent(kB, Make<B>(*e, kB)), EntityIsNotEnabledException);
  EXPECT_THROW(e->Destroy(), EntityIsNotEnabledException);
}

// An owner is identified by its address alone, so a local int serves as one. The same owner may
// hold an entity only once and may release only a hold it has.
TEST(EntityErrors, SafeModeHolderTracking) {
  auto context = MakeContext();
  Entity* e = context->CreateEntityBase();
  int owner = 0;
  e->Retain(&owner);
  EXPECT_THROW(e->Retain(&owner), EntityIsAlreadyRetainedByOwnerException);
  e->Release(&owner);
  EXPECT_THROW(e->Release(&owner), EntityIsNotRetainedByOwnerException);
}

// A transfer needs a current holder and a new one that does not hold the entity yet; the two
// throws cover each condition in turn.
TEST(EntityErrors, TransferOfAHoldFollowsSafeMode) {
  auto context = MakeContext();
  Entity* e = context->CreateEntityBase();
  int from = 0;
  int to = 0;
  EXPECT_THROW(e->TransferRetain(&from, &to), EntityIsNotRetainedByOwnerException);
  e->Retain(&from);
  e->Retain(&to);
  EXPECT_THROW(e->TransferRetain(&from, &to), EntityIsAlreadyRetainedByOwnerException);
  e->Release(&to);
  e->TransferRetain(&from, &to);
  EXPECT_FALSE(e->IsRetainedBy(&from));
  EXPECT_TRUE(e->IsRetainedBy(&to));
  EXPECT_EQ(e->retainCount(), 2) << "the context and the new holder";
  // Destroying gives up the context's hold, leaving the one that was transferred, so reuse waits
  // for the release below.
  e->Destroy();
  EXPECT_EQ(context->reusableEntitiesCount(), 0) << "still held by the new holder";
  e->Release(&to);
  EXPECT_EQ(context->reusableEntitiesCount(), 1);
}

// The extra hold separates destruction from recycling: the entity is disabled and out of its group
// at once, but stays out of reuse until released.
TEST(EntityLifetime, DestroyRemovesComponentsThenNotifiesAndRecyclesOnceReleased) {
  auto context = MakeContext();
  Group& group = context->GetGroup(Matcher::AllOf({kA}));
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA));
  int owner = 0;
  e->Retain(&owner);
  bool hadComponentsAtNotice = true;
  // Handlers run after the components are gone, so they cannot read component data from the
  // entity.
  e->OnDestroyed.Add([&](Entity& entity) { hadComponentsAtNotice = entity.componentMask() != 0; });
  e->Destroy();
  EXPECT_FALSE(hadComponentsAtNotice);
  EXPECT_EQ(group.count(), 0);
  EXPECT_FALSE(e->isEnabled());
  EXPECT_EQ(context->retainedEntitiesCount(), 1);
  Entity* other = context->CreateEntityBase();
  EXPECT_NE(other, e) << "a retained entity is not handed out again";
  e->Release(&owner);
  EXPECT_EQ(context->reusableEntitiesCount(), 1);
  // The same object is handed out again, enabled and with an empty component mask, so an old
  // pointer to it now refers to a new entity.
  EXPECT_EQ(context->CreateEntityBase(), e);
  EXPECT_TRUE(e->isEnabled());
  EXPECT_EQ(e->componentMask(), 0u);
}

// Numbering runs 0, 1, 2 before the reset and starts at 0 again after it, so a creation index is
// unique only between resets.
TEST(EntityLifetime, ResetDestroysAllAndRestartsNumbering) {
  auto context = MakeContext();
  context->CreateEntityBase();
  context->CreateEntityBase();
  EXPECT_EQ(context->CreateEntityBase()->creationIndex(), 2);
  context->Reset();
  EXPECT_EQ(context->count(), 0);
  EXPECT_EQ(context->CreateEntityBase()->creationIndex(), 0);
}

}  // namespace
}  // namespace kolo::ecs
