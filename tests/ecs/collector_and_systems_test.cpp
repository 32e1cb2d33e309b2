/*
 * Checks how component changes travel through the entity framework to the systems that act on
 * them. A change on an entity makes its group raise an event, a collector gathers and retains the
 * entity, and a reactive system filters what was collected, works on it and then lets it go. The
 * primary index follows group membership in the same way to find an entity by key. The last tests
 * run lists of systems, whose small helper systems write their turns into a shared trace, to pin
 * down phase order, nesting, and the skipping of systems that have no work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_context.hpp"
#include "world/ecs/collector.hpp"
#include "world/ecs/exceptions.hpp"
#include "world/ecs/primary_entity_index.hpp"
#include "world/ecs/reactive_system.hpp"

namespace kolo::ecs {
namespace {

using namespace kolo::ecs::testing;

TEST(Collector, CollectsEachEntityOnceAndRetainsIt) {
  auto context = MakeContext();
  Group& group = context->GetGroup(Matcher::AllOf({kA}));
  Collector collector(group, GroupEvent::Added);
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA));
  e->ReplaceComponent(kA, Make<A>(*e, kA));
  e->ReplaceComponent(kA, Make<A>(*e, kA));
  // One add and two replaces raise three events for the same entity, yet it is listed and retained
  // once.
  ASSERT_EQ(collector.count(), 1);
  EXPECT_EQ(e->retainCount(), 2) << "the context and the collector, once";
  // Held: destroyed, it is not handed out again while the collector holds it.
  e->Destroy();
  Entity* other = context->CreateEntityBase();
  EXPECT_NE(other, e);
  // Destroying gave up the context's hold, so the collector's is the one left. While it lasts the
  // entity cannot return to the pool, which is why `other` is a different object.
  EXPECT_EQ(e->retainCount(), 1);
  collector.ClearCollectedEntities();
  EXPECT_EQ(collector.count(), 0);
  EXPECT_EQ(e->retainCount(), 0);
  EXPECT_EQ(context->CreateEntityBase(), e) << "released by the collector, it is reused";
}

TEST(Collector, RemovedTriggerSeesReplacesAndRemovals) {
  auto context = MakeContext();
  Group& group = context->GetGroup(Matcher::AllOf({kA}));
  Collector collector(group, GroupEvent::Removed);
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA));
  EXPECT_EQ(collector.count(), 0);
  e->ReplaceComponent(kA, Make<A>(*e, kA));
  EXPECT_EQ(collector.count(), 1) << "a replace notifies removed too";
  // Without this the entity would still be listed from the replace, and the count of 1 below would
  // say nothing about the removal.
  collector.ClearCollectedEntities();
  e->RemoveComponent(kA);
  EXPECT_EQ(collector.count(), 1);
}

TEST(Collector, DeactivateStopsAndEmpties) {
  auto context = MakeContext();
  Group& group = context->GetGroup(Matcher::AllOf({kA}));
  Collector collector(group, GroupEvent::Added);
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA));
  collector.Deactivate();
  EXPECT_EQ(collector.count(), 0);
  // A change made while the collector is off is not gathered.
  e->ReplaceComponent(kA, Make<A>(*e, kA));
  EXPECT_EQ(collector.count(), 0);
  collector.Activate();
  e->ReplaceComponent(kA, Make<A>(*e, kA));
  EXPECT_EQ(collector.count(), 1);
}

// A collector among other handlers is called in its place in the list; alone, it still
// collects each change.
TEST(Collector, CollectsInItsPlaceAmongOtherHandlers) {
  // Runs the same changes with both orders of subscription, since the order of collecting depends
  // on which handler stands first.
  for (const bool handlerFirst : {true, false}) {
    SCOPED_TRACE(handlerFirst ? "handler added before the collector" : "after it");
    auto context = MakeContext();
    Group& group = context->GetGroup(Matcher::AllOf({kA}));
    Entity* e = context->CreateEntityBase();
    Entity* other = context->CreateEntityBase();
    e->AddComponent(kA, Make<A>(*e, kA));
    other->AddComponent(kA, Make<A>(*other, kA));
    // On e's change the handler changes the other entity, which is announced at once.
    auto handler = [&](Group&, Entity& changed, int, IComponent*) {
      // The test for `e` also stops the recursion: replacing A on `other` raises the same event
      // again, and that nested call does nothing here.
      if (&changed == e) other->ReplaceComponent(kA, Make<A>(*other, kA));
    };
    int id = 0;
    if (handlerFirst) id = group.OnEntityAdded.Add(handler);
    Collector collector(group, GroupEvent::Added);
    if (!handlerFirst) id = group.OnEntityAdded.Add(handler);
    e->ReplaceComponent(kA, Make<A>(*e, kA));
    // With the handler first, the nested raise for `other` reaches the collector before the outer
    // raise for `e` does. With the collector first, `e` is already listed when the handler changes
    // `other`.
    const std::vector<Entity*> expected =
        handlerFirst ? std::vector<Entity*>{other, e} : std::vector<Entity*>{e, other};
    EXPECT_EQ(collector.collectedList(), expected);
    collector.ClearCollectedEntities();
    // With the handler gone, a change of `e` no longer touches `other`, so the collector must list
    // `e` alone.
    group.OnEntityAdded.Remove(id);
    e->ReplaceComponent(kA, Make<A>(*e, kA));
    EXPECT_EQ(collector.collectedList(), std::vector<Entity*>{e});
  }
}

// Reacts to entities that gain A or have it replaced; the first enabled one in a pass destroys all
// the others in that pass.
class DestroyingSystem final : public ReactiveSystem {
 public:
  explicit DestroyingSystem(Context& context)
      : ReactiveSystem(std::make_unique<Collector>(context.GetGroup(Matcher::AllOf({kA})),
                                                   GroupEvent::Added)) {}
  using ReactiveSystem::Execute;
  std::vector<int> seen;

 protected:
  // Judged when the system executes, not when the entity was collected, so a component lost in
  // between counts.
  bool Filter(Entity& e) override { return e.HasComponent(kA); }
  void Execute(std::span<Entity* const> entities) override {
    for (Entity* e : entities) {
      // Recorded before the enabled check, so entities already destroyed in this pass show up too.
      // Reading them is valid only because they are still retained.
      seen.push_back(e->creationIndex());
      if (!e->isEnabled()) continue;
      // Destroying the others mid-pass must not recycle them under our feet.
      for (Entity* other : entities)
        if (other->isEnabled() && other != e) other->Destroy();
    }
  }
};

TEST(ReactiveSystem, KeptEntitiesStayValidWhenDestroyedMidPass) {
  auto context = MakeContext();
  DestroyingSystem system(*context);
  for (int i = 0; i < 3; ++i) {
    Entity* e = context->CreateEntityBase();
    e->AddComponent(kA, Make<A>(*e, kA));
  }
  system.Execute();
  // Entity 0 destroys 1 and 2. Both are still visited and recorded, but being disabled they
  // destroy nothing, so 0 survives.
  EXPECT_EQ(system.seen, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(context->count(), 1);
  EXPECT_EQ(context->reusableEntitiesCount(), 2) << "released once the pass ended";
}

TEST(ReactiveSystem, FilterDropsEntitiesThatLostTheComponent) {
  auto context = MakeContext();
  DestroyingSystem system(*context);
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA));
  // The add has already put `e` in the collector, so it is left to Filter to drop it.
  e->RemoveComponent(kA);
  system.Execute();
  EXPECT_TRUE(system.seen.empty());
}

TEST(PrimaryEntityIndex, FindsByKeyRejectsDuplicatesAndForgetsRemoved) {
  auto context = MakeContext();
  Group& group = context->GetGroup(Matcher::AllOf({kB}));
  auto getKey = [](Entity& e, IComponent* c) {
    // Takes the key from the component handed in when there is one, and otherwise from the
    // entity's current B, so the function serves both kinds of call.
    return static_cast<B*>(c != nullptr ? c : e.GetComponent(kB))->value;
  };
  // Gets its key before the index exists, so the index has to pick up the group's present members
  // when it is built.
  Entity* early = context->CreateEntityBase();
  early->AddComponent(kB, Make<B>(*early, kB, 7));
  context->AddEntityIndex(std::make_unique<PrimaryEntityIndex<int>>("Key", group, getKey));
  // The context owns the index; this pointer is borrowed. The cast is unchecked, so the key type
  // must match the one used in AddEntityIndex.
  auto* index = static_cast<PrimaryEntityIndex<int>*>(context->GetEntityIndex("Key"));
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->GetEntity(7), early) << "present members are indexed";
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kB, Make<B>(*e, kB, 3));
  EXPECT_EQ(index->GetEntity(3), e);
  EXPECT_EQ(index->GetEntity(4), nullptr);
  Entity* twin = context->CreateEntityBase();
  EXPECT_THROW(twin->AddComponent(kB, Make<B>(*twin, kB, 3)), EntityIndexException);
  e->ReplaceComponent(kB, Make<B>(*e, kB, 9));
  // The replace moves `e` from key 3 to key 9. That 3 now finds nothing also shows that the
  // rejected `twin` did not stay behind under it.
  EXPECT_EQ(index->GetEntity(3), nullptr);
  EXPECT_EQ(index->GetEntity(9), e);
  e->Destroy();
  EXPECT_EQ(index->GetEntity(9), nullptr);
  // Index names are unique within a context, so a second "Key" is refused.
  EXPECT_THROW(
      context->AddEntityIndex(std::make_unique<PrimaryEntityIndex<int>>("Key", group, getKey)),
      ContextException);
}

// The log shared by the helper systems below. They hold it by reference, so it must outlive them.
struct Trace {
  std::vector<std::string> calls;
};

// Takes part in all four phases and logs a letter for the phase followed by its name, such as "I1"
// for Initialize of system 1.
class Phased final : public IInitializeSystem,
                     public IExecuteSystem,
                     public ICleanupSystem,
                     public ITearDownSystem {
 public:
  Phased(Trace& trace, std::string name) : _trace(trace), _name(std::move(name)) {}
  void Initialize() override { _trace.calls.push_back("I" + _name); }
  void Execute() override { _trace.calls.push_back("E" + _name); }
  void Cleanup() override { _trace.calls.push_back("C" + _name); }
  void TearDown() override { _trace.calls.push_back("T" + _name); }

 private:
  Trace& _trace;
  std::string _name;
};

// Implements one phase only, to show that a list leaves a system out of the phases it does not
// have.
class ExecuteOnly final : public IExecuteSystem {
 public:
  ExecuteOnly(Trace& trace, std::string name) : _trace(trace), _name(std::move(name)) {}
  void Execute() override { _trace.calls.push_back("E" + _name); }

 private:
  Trace& _trace;
  std::string _name;
};

TEST(Systems, PhasesRunInOrderOfAddingThroughNestedLists) {
  Trace trace;
  Systems root;
  auto nested = std::make_unique<Systems>();
  nested->Add(std::make_unique<ExecuteOnly>(trace, "2"));
  nested->Add(std::make_unique<Phased>(trace, "3"));
  root.Add(std::make_unique<Phased>(trace, "1"));
  root.Add(std::move(nested));
  root.Initialize();
  root.Execute();
  root.Cleanup();
  root.TearDown();
  // System 2 appears only as E2. The nested list takes its turn as a whole after system 1, in each
  // phase.
  EXPECT_EQ(trace.calls,
            (std::vector<std::string>{"I1", "I3", "E1", "E2", "E3", "C1", "C3", "T1", "T3"}));
}

// A system whose work is the members of a group: it records its turn and may give an
// entity component B (the work of a system on B).
class GroupWorker final : public IExecuteSystem {
 public:
  // `wakes` may be null, in which case Execute just records its turn. Neither the group nor the
  // entity is owned.
  GroupWorker(Trace& trace, std::string name, Group& group, Entity* wakes = nullptr)
      : _trace(trace), _name(std::move(name)), _group(group), _wakes(wakes) {}
  void Execute() override {
    _trace.calls.push_back("E" + _name);
    // B is added once; later passes find it there and leave it alone.
    if (_wakes != nullptr && !_wakes->HasComponent(kB))
      _wakes->AddComponent(kB, Make<B>(*_wakes, kB));
  }
  // Names the list whose emptiness lets Systems skip this system. It refers into the group, so it
  // is usable only while the group lives.
  const WorkList* IdleWhileEmpty() const override { return &_group.work(); }

 private:
  Trace& _trace;
  std::string _name;
  Group& _group;
  Entity* _wakes;
};

TEST(Systems, SystemsWithNoWorkAreSkippedAndWokenWhenWorkArrives) {
  auto context = MakeContext();
  Group& onA = context->GetGroup(Matcher::AllOf({kA}));
  Group& onB = context->GetGroup(Matcher::AllOf({kB}));
  Entity* e = context->CreateEntityBase();
  Trace trace;
  Systems root;
  auto nested = std::make_unique<Systems>();
  nested->Add(std::make_unique<GroupWorker>(trace, "B1", onB));
  nested->Add(std::make_unique<GroupWorker>(trace, "A", onA, e));  // gives e component B
  nested->Add(std::make_unique<GroupWorker>(trace, "B2", onB));
  root.Add(std::move(nested));
  root.Execute();
  EXPECT_TRUE(trace.calls.empty()) << "no work anywhere";
  e->AddComponent(kA, Make<A>(*e, kA));
  root.Execute();
  // B1 stands before the system that gave it work: it waits for the next pass; B2 runs.
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"EA", "EB2"}));
  trace.calls.clear();
  root.Execute();
  // B1 finds the component left by the previous pass, so now all three have work from the start.
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"EB1", "EA", "EB2"}));
  trace.calls.clear();
  e->RemoveComponent(kA);
  e->RemoveComponent(kB);
  root.Execute();
  EXPECT_TRUE(trace.calls.empty()) << "asleep again once the groups emptied";
  e->AddComponent(kB, Make<B>(*e, kB));
  root.Execute();
  // Only B came back, so the system on A stays asleep while both systems on B run.
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"EB1", "EB2"}));
}

TEST(Systems, AListOfSystemsMayOutliveTheGroupsItWatches) {
  Trace trace;
  Systems root;
  {
    auto context = MakeContext();
    Group& group = context->GetGroup(Matcher::AllOf({kA}));
    // No entity to wake is passed, so Execute touches just the trace and can still run after the
    // group is gone.
    root.Add(std::make_unique<GroupWorker>(trace, "A", group));
    root.Execute();
    EXPECT_TRUE(trace.calls.empty());
  }
  // The groups went first: the list no longer asks the one that is gone (the sanitizer
  // build sees any look at it) and runs its system on every pass.
  root.Execute();
  EXPECT_EQ(trace.calls, std::vector<std::string>{"EA"});
}

TEST(Systems, DeactivateReachesReactiveSystemsOfNestedLists) {
  auto context = MakeContext();
  auto nested = std::make_unique<Systems>();
  auto system = std::make_unique<DestroyingSystem>(*context);
  // Taken before the move so the test can look inside; valid as long as `root` holds the nested
  // list.
  DestroyingSystem* raw = system.get();
  nested->Add(std::move(system));
  Systems root;
  root.Add(std::move(nested));
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA));
  // `e` is already collected here, so deactivating must drop it as well as ignore the replace that
  // follows; either one left over would show in `seen`.
  root.DeactivateReactiveSystems();
  e->ReplaceComponent(kA, Make<A>(*e, kA));
  root.Execute();
  EXPECT_TRUE(raw->seen.empty());
}

}  // namespace
}  // namespace kolo::ecs
