#pragma once

#include "world/ball_form.hpp"
#include "world/level_types.hpp"

namespace kolo {

// A forward declaration is enough because the callbacks take a reference; a listener that uses the
// entity's accessors must include world/game_entity.hpp.
class GameEntity;

// The listener interfaces of the component-change events, one a watched component, each
// with one `On...` operation. What holds for all of them:
// - A listener registers itself on an entity's listener component (`AddXListener`) and is
//   called by the event systems at the end of each step in which the watched component
//   of that entity changed (a Replace counts even with equal values), with the values the
//   component has then: once per step, however often it changed in the step.
// - The entity does not own its listeners: a listener must remove itself (or outlive the
//   entity) before it is destroyed.
// - A call may change components, destroy entities and add or remove listeners: the
//   running pass still calls exactly the listeners registered when the entity's turn
//   began. A change made in the call is told by the event systems still to run in this
//   step's pass, and by the others in the next step's.
// - Calls run on the game's thread, inside the step. A listener must not start or tear
//   down a game: that frees the system tree the call runs in (the controller starts the
//   next level from a timed sequence).

/// Told when any entity's ring count changed, wherever the listener is registered (the
/// display's ring counter listens on an entity of its own).
class IAnyRingCollectedListener {
 public:
  // Every callback has its own name, so one class can implement several of these interfaces
  // without clashes. It must then register for each of them separately.
  virtual ~IAnyRingCollectedListener() = default;
  /// `entity` is the entity whose RingCollected was added or replaced; `value` its ring
  /// count at the end of the step.
  virtual void OnAnyRingCollected(GameEntity& entity, int value) = 0;
};
/// Told when the ball's form component is added or replaced (also with the same form).
class IBallListener {
 public:
  virtual ~IBallListener() = default;
  /// `value`: the form at the end of the step.
  virtual void OnBall(GameEntity& entity, BallForm value) = 0;
};
/// Told when the entity gets a Death component or has it replaced.
class IDeathListener {
 public:
  virtual ~IDeathListener() = default;
  /// `dirtyFlag`: the component's flag as the step left it.
  virtual void OnDeath(GameEntity& entity, bool dirtyFlag) = 0;
};
/// Told when the exit's ExitPoint component is added or replaced: the door opens or stays
/// shut.
class IExitPointListener {
 public:
  virtual ~IExitPointListener() = default;
  /// `isOpen`: whether the exit is open at the end of the step.
  virtual void OnExitPoint(GameEntity& entity, bool isOpen) = 0;
};
/// Told when the ball gets GameOver: the level ends.
class IGameOverListener {
 public:
  virtual ~IGameOverListener() = default;
  /// `passed`: true through the open exit, false when the last life's countdown ran out.
  virtual void OnGameOver(GameEntity& entity, bool passed) = 0;
};
/// Told when the gravity bonus time is added or replaced (every step while it runs).
class IGravityBonusTimeListener {
 public:
  virtual ~IGravityBonusTimeListener() = default;
  /// `remain`: steps left.
  virtual void OnGravityBonusTime(GameEntity& entity, int remain) = 0;
};
/// Told when the gravity bonus time is removed: the bonus is over.
class IGravityBonusTimeRemovedListener {
 public:
  virtual ~IGravityBonusTimeRemovedListener() = default;
  /// The component is gone by the time of the call.
  virtual void OnGravityBonusTimeRemoved(GameEntity& entity) = 0;
};
/// Told when the jump bonus time is added or replaced (every step while it runs).
class IJumpBonusTimeListener {
 public:
  virtual ~IJumpBonusTimeListener() = default;
  /// `remain`: steps left.
  virtual void OnJumpBonusTime(GameEntity& entity, int remain) = 0;
};
/// Told when the jump bonus time is removed: the bonus is over.
class IJumpBonusTimeRemovedListener {
 public:
  virtual ~IJumpBonusTimeRemovedListener() = default;
  /// The component is gone by the time of the call.
  virtual void OnJumpBonusTimeRemoved(GameEntity& entity) = 0;
};
/// Told when the lives are added or replaced.
class ILifeListener {
 public:
  virtual ~ILifeListener() = default;
  /// `value`: lives at the end of the step.
  virtual void OnLife(GameEntity& entity, int value) = 0;
};
/// Told when a life pickup's component is added or replaced.
class ILifePickupListener {
 public:
  virtual ~ILifePickupListener() = default;
  /// `collected`: whether it has been taken (a restored pickup arrives taken and muted).
  virtual void OnLifePickup(GameEntity& entity, bool collected) = 0;
};
/// Told when the entity becomes the local player (the ball the display follows).
class ILocalPlayerListener {
 public:
  virtual ~ILocalPlayerListener() = default;
  /// Called once per step in which the flag was set.
  virtual void OnLocalPlayer(GameEntity& entity) = 0;
};
/// Told when a moving spike's record is added or replaced (a restored spike takes the saved
/// record).
class IMoveSpikeListener {
 public:
  virtual ~IMoveSpikeListener() = default;
  /// `data`: the record the spike moves from now on; owned by the level or the saved game,
  /// not by the listener.
  virtual void OnMoveSpike(GameEntity& entity, MoveSpikeData* data) = 0;
};
/// Told when the position is added or replaced: the ball every step it moves, a spike every
/// step.
class IPositionListener {
 public:
  virtual ~IPositionListener() = default;
  /// (`x`, `y`): the top-left corner in level pixels at the end of the step.
  virtual void OnPosition(GameEntity& entity, int x, int y) = 0;
};
/// Told when a revival point's component is added or replaced.
class IRevivalPointListener {
 public:
  virtual ~IRevivalPointListener() = default;
  /// `collected`: whether the ball has reached it.
  virtual void OnRevivalPoint(GameEntity& entity, bool collected) = 0;
};
/// Told when a ring's component is added or replaced.
class IRingListener {
 public:
  virtual ~IRingListener() = default;
  /// `collected`: whether the ball has passed through it.
  virtual void OnRing(GameEntity& entity, bool collected) = 0;
};
/// Told when the score is added or replaced.
class IScoreListener {
 public:
  virtual ~IScoreListener() = default;
  /// `value`: the score at the end of the step.
  virtual void OnScore(GameEntity& entity, int value) = 0;
};
/// Told when the speed bonus time is added or replaced (every step while it runs).
class ISpeedBonusTimeListener {
 public:
  virtual ~ISpeedBonusTimeListener() = default;
  /// `remain`: steps left.
  virtual void OnSpeedBonusTime(GameEntity& entity, int remain) = 0;
};
/// Told when the speed bonus time is removed: the bonus is over.
class ISpeedBonusTimeRemovedListener {
 public:
  virtual ~ISpeedBonusTimeRemovedListener() = default;
  /// The component is gone by the time of the call.
  virtual void OnSpeedBonusTimeRemoved(GameEntity& entity) = 0;
};

}  // namespace kolo
