#pragma once

#include "session/feature.hpp"
#include "world/contexts.hpp"
#include "world/services.hpp"

namespace kolo {

// The groups of the system tree. Each adds its children in its constructor, in the order
// they run in every phase: the rules first, then the views of new entities, then the
// change events, so listeners see the state at the end of the step's rules.

/// 1: AppStartupSystem.
class CoreSystems final : public Feature {
 public:
  CoreSystems(Contexts& contexts, IServiceProvider& serviceProvider);
};

/// 2: the rules of play, with its sub-groups. The level set-up takes what the game starts
/// from, `configs`, as it is (not owned; it must outlive the tree).
class GameSystems final : public Feature {
 public:
  GameSystems(Contexts& contexts, IServiceProvider& serviceProvider, const GameConfigs& configs);
};

/// 2.3: MovementInputSystem.
class InputSystems final : public Feature {
 public:
  InputSystems(Contexts& contexts, IServiceProvider& serviceProvider);
};

/// 2.4: MoveSpikeSystem, MoveSpikePositionSystem.
class SpikeSystems final : public Feature {
 public:
  SpikeSystems(Contexts& contexts, IServiceProvider& serviceProvider);
};

/// 2.5: UpdateBallGravitySystem, UpdateBallJumpSystem.
class GravitySystems final : public Feature {
 public:
  GravitySystems(Contexts& contexts, IServiceProvider& serviceProvider);
};

/// 2.6: SlideControlUpdateSystem, LimitVelocityFilterSystem.
class VelocitySystems final : public Feature {
 public:
  VelocitySystems(Contexts& contexts, IServiceProvider& serviceProvider);
};

/// 2.7: BallMovementSystem.
class MovementSystems final : public Feature {
 public:
  MovementSystems(Contexts& contexts, IServiceProvider& serviceProvider);
};

/// 2.8: OpenExitPointWhenCollectFullRingSystem.
class CollectSystems final : public Feature {
 public:
  CollectSystems(Contexts& contexts, IServiceProvider& serviceProvider);
};

/// 2.9: DeathSystem, AfterDeathSystem.
class LifeSystems final : public Feature {
 public:
  LifeSystems(Contexts& contexts, IServiceProvider& serviceProvider);
};

/// 3: ViewSystem.
class LateExcuteCoreSystems final : public Feature {
 public:
  LateExcuteCoreSystems(Contexts& contexts, IServiceProvider& serviceProvider);
};

/// 4: the 19 event systems.
class GameEventSystems final : public Feature {
 public:
  explicit GameEventSystems(Contexts& contexts);
};

}  // namespace kolo
