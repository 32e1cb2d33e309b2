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
  ASSERT_EQ(collector.count(), 1);
  EXPECT_EQ(e->retainCount(), 2) << "the context and the collector, once";
  // Held: destroyed, it is not handed out again while the collector holds it.
  e->Destroy();
  Entity* other = context->CreateEntityBase();
  EXPECT_NE(other, e);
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
  e->ReplaceComponent(kA, Make<A>(*e, kA));
  EXPECT_EQ(collector.count(), 0);
  collector.Activate();
  e->ReplaceComponent(kA, Make<A>(*e, kA));
  EXPECT_EQ(collector.count(), 1);
}

class DestroyingSystem final : public ReactiveSystem {
 public:
  explicit DestroyingSystem(Context& context)
      : ReactiveSystem(std::make_unique<Collector>(context.GetGroup(Matcher::AllOf({kA})),
                                                   GroupEvent::Added)) {}
  using ReactiveSystem::Execute;
  std::vector<int> seen;

 protected:
  bool Filter(Entity& e) override { return e.HasComponent(kA); }
  void Execute(std::span<Entity* const> entities) override {
    for (Entity* e : entities) {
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
  EXPECT_EQ(system.seen, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(context->count(), 1);
  EXPECT_EQ(context->reusableEntitiesCount(), 2) << "released once the pass ended";
}

TEST(ReactiveSystem, FilterDropsEntitiesThatLostTheComponent) {
  auto context = MakeContext();
  DestroyingSystem system(*context);
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA));
  e->RemoveComponent(kA);
  system.Execute();
  EXPECT_TRUE(system.seen.empty());
}

TEST(PrimaryEntityIndex, FindsByKeyRejectsDuplicatesAndForgetsRemoved) {
  auto context = MakeContext();
  Group& group = context->GetGroup(Matcher::AllOf({kB}));
  auto getKey = [](Entity& e, IComponent* c) {
    return static_cast<B*>(c != nullptr ? c : e.GetComponent(kB))->value;
  };
  Entity* early = context->CreateEntityBase();
  early->AddComponent(kB, Make<B>(*early, kB, 7));
  context->AddEntityIndex(std::make_unique<PrimaryEntityIndex<int>>("Key", group, getKey));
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
  EXPECT_EQ(index->GetEntity(3), nullptr);
  EXPECT_EQ(index->GetEntity(9), e);
  e->Destroy();
  EXPECT_EQ(index->GetEntity(9), nullptr);
  EXPECT_THROW(
      context->AddEntityIndex(std::make_unique<PrimaryEntityIndex<int>>("Key", group, getKey)),
      ContextException);
}

struct Trace {
  std::vector<std::string> calls;
};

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
  EXPECT_EQ(trace.calls,
            (std::vector<std::string>{"I1", "I3", "E1", "E2", "E3", "C1", "C3", "T1", "T3"}));
}

TEST(Systems, DeactivateReachesReactiveSystemsOfNestedLists) {
  auto context = MakeContext();
  auto nested = std::make_unique<Systems>();
  auto system = std::make_unique<DestroyingSystem>(*context);
  DestroyingSystem* raw = system.get();
  nested->Add(std::move(system));
  Systems root;
  root.Add(std::move(nested));
  Entity* e = context->CreateEntityBase();
  e->AddComponent(kA, Make<A>(*e, kA));
  root.DeactivateReactiveSystems();
  e->ReplaceComponent(kA, Make<A>(*e, kA));
  root.Execute();
  EXPECT_TRUE(raw->seen.empty());
}

}  // namespace
}  // namespace kolo::ecs
