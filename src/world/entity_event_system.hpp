#pragma once

#include <memory>
#include <span>
#include <vector>

#include "world/contexts.hpp"
#include "world/ecs/collector.hpp"
#include "world/ecs/reactive_system.hpp"

namespace kolo {

/// Base of the event systems that call the listeners registered on the changed entity
/// itself. Collects the entities whose watched component was added or replaced
/// (`kOnRemoved` false) or removed (true) since the last pass; keeps those that then
/// have (or, for removals, no longer have) the watched component and have the listener
/// component; for each, reads the watched component once, copies the listener list into
/// a reused buffer and calls every listener of that copy in order. A listener may add or
/// remove listeners or change components while called: this pass still calls exactly
/// those registered when the entity's turn began.
template <class TWatched, int kWatched, class TListener, class TListenerComponent, int kListener,
          bool kOnRemoved>
class EntityEventSystem : public ecs::ReactiveSystem {
 public:
  /// Collects from the group of the watched component of `contexts`' game context, which
  /// must outlive the system.
  explicit EntityEventSystem(Contexts& contexts)
      : ecs::ReactiveSystem(std::make_unique<ecs::Collector>(
            contexts.game().GetGroup(GameMatcher::AllOf({kWatched})),
            kOnRemoved ? ecs::GroupEvent::Removed : ecs::GroupEvent::Added)) {}
  // Filter is final here, so the pass calls it directly.
  void Execute() final {
    ExecuteKept([this](ecs::Entity& e) { return EntityEventSystem::Filter(e); });
  }

 protected:
  /// Calls one listener; `watched` is the component as read at the entity's turn (for
  /// removal systems, a default one).
  virtual void Notify(TListener& listener, GameEntity& entity, const TWatched& watched) = 0;

  bool Filter(ecs::Entity& entity) final {
    return entity.HasComponent(kWatched) != kOnRemoved && entity.HasComponent(kListener);
  }

  void Execute(std::span<ecs::Entity* const> entities) final {
    for (ecs::Entity* raw : entities) {
      // An earlier listener of this pass may have changed or destroyed this entity.
      if (!Filter(*raw)) continue;
      auto& entity = static_cast<GameEntity&>(*raw);
      const auto* list = static_cast<TListenerComponent*>(entity.TryGetComponent(kListener));
      // A lone listener needs no copies: the component and the list read here are the
      // whole turn, and nothing is read after its call.
      if (list->value.size() == 1) {
        if constexpr (!kOnRemoved) {
          Notify(*list->value.front(), entity,
                 *static_cast<const TWatched*>(entity.TryGetComponent(kWatched)));
        } else {
          Notify(*list->value.front(), entity, TWatched{});
        }
        continue;
      }
      TWatched watched;
      if constexpr (!kOnRemoved) {
        watched = *static_cast<TWatched*>(entity.TryGetComponent(kWatched));
      }
      _listenerBuffer.assign(list->value.begin(), list->value.end());
      for (TListener* listener : _listenerBuffer)
        Notify(*listener, entity, watched);
    }
  }

  std::vector<TListener*> _listenerBuffer;
};

#define KOLO_ENTITY_EVENT_SYSTEM(System, Watched, ListenerName, kOnRemoved, CALL)                  \
  class System final : public EntityEventSystem<Watched##Component, GameComponentsLookup::Watched, \
                                                I##ListenerName, ListenerName##Component,          \
                                                GameComponentsLookup::ListenerName, kOnRemoved> {  \
   public:                                                                                         \
    using EntityEventSystem::EntityEventSystem;                                                    \
                                                                                                   \
   protected:                                                                                      \
    void Notify(I##ListenerName& listener, GameEntity& entity,                                     \
                [[maybe_unused]] const Watched##Component& c) override {                           \
      CALL;                                                                                        \
    }                                                                                              \
  };

// The 18 event systems of one entity's own listeners, each named after its watched
// component (the "...RemovedEventSystem"s tell removals).
KOLO_ENTITY_EVENT_SYSTEM(BallEventSystem, Ball, BallListener, false,
                         listener.OnBall(entity, c.value))
KOLO_ENTITY_EVENT_SYSTEM(DeathEventSystem, Death, DeathListener, false,
                         listener.OnDeath(entity, c.dirtyFlag))
KOLO_ENTITY_EVENT_SYSTEM(ExitPointEventSystem, ExitPoint, ExitPointListener, false,
                         listener.OnExitPoint(entity, c.isOpen))
KOLO_ENTITY_EVENT_SYSTEM(GameOverEventSystem, GameOver, GameOverListener, false,
                         listener.OnGameOver(entity, c.passed))
KOLO_ENTITY_EVENT_SYSTEM(GravityBonusTimeEventSystem, GravityBonusTime, GravityBonusTimeListener,
                         false, listener.OnGravityBonusTime(entity, c.remain))
KOLO_ENTITY_EVENT_SYSTEM(GravityBonusTimeRemovedEventSystem, GravityBonusTime,
                         GravityBonusTimeRemovedListener, true,
                         listener.OnGravityBonusTimeRemoved(entity))
KOLO_ENTITY_EVENT_SYSTEM(JumpBonusTimeEventSystem, JumpBonusTime, JumpBonusTimeListener, false,
                         listener.OnJumpBonusTime(entity, c.remain))
KOLO_ENTITY_EVENT_SYSTEM(JumpBonusTimeRemovedEventSystem, JumpBonusTime,
                         JumpBonusTimeRemovedListener, true,
                         listener.OnJumpBonusTimeRemoved(entity))
KOLO_ENTITY_EVENT_SYSTEM(LifeEventSystem, Life, LifeListener, false,
                         listener.OnLife(entity, c.value))
KOLO_ENTITY_EVENT_SYSTEM(LifePickupEventSystem, LifePickup, LifePickupListener, false,
                         listener.OnLifePickup(entity, c.collected))
KOLO_ENTITY_EVENT_SYSTEM(LocalPlayerEventSystem, LocalPlayer, LocalPlayerListener, false,
                         listener.OnLocalPlayer(entity))
KOLO_ENTITY_EVENT_SYSTEM(MoveSpikeEventSystem, MoveSpike, MoveSpikeListener, false,
                         listener.OnMoveSpike(entity, c.data))
KOLO_ENTITY_EVENT_SYSTEM(PositionEventSystem, Position, PositionListener, false,
                         listener.OnPosition(entity, c.x, c.y))
KOLO_ENTITY_EVENT_SYSTEM(RevivalPointEventSystem, RevivalPoint, RevivalPointListener, false,
                         listener.OnRevivalPoint(entity, c.collected))
KOLO_ENTITY_EVENT_SYSTEM(RingEventSystem, Ring, RingListener, false,
                         listener.OnRing(entity, c.collected))
KOLO_ENTITY_EVENT_SYSTEM(ScoreEventSystem, Score, ScoreListener, false,
                         listener.OnScore(entity, c.value))
KOLO_ENTITY_EVENT_SYSTEM(SpeedBonusTimeEventSystem, SpeedBonusTime, SpeedBonusTimeListener, false,
                         listener.OnSpeedBonusTime(entity, c.remain))
KOLO_ENTITY_EVENT_SYSTEM(SpeedBonusTimeRemovedEventSystem, SpeedBonusTime,
                         SpeedBonusTimeRemovedListener, true,
                         listener.OnSpeedBonusTimeRemoved(entity))

#undef KOLO_ENTITY_EVENT_SYSTEM

/// Calls the listeners of every entity holding AnyRingCollectedListener whenever any
/// entity's RingCollected was added or replaced, with the changed entity.
class AnyRingCollectedEventSystem final : public ecs::ReactiveSystem {
 public:
  explicit AnyRingCollectedEventSystem(Contexts& contexts);
  using ecs::ReactiveSystem::Execute;

 protected:
  bool Filter(ecs::Entity& entity) override;
  void Execute(std::span<ecs::Entity* const> entities) override;

 private:
  ecs::Group& _listeners;
  std::vector<GameEntity*> _entityBuffer;
  std::vector<IAnyRingCollectedListener*> _listenerBuffer;
};

}  // namespace kolo
