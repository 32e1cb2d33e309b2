/*
 * Declares the callback interfaces through which outside objects, such as views, learn of
 * component changes on an entity. Each has a single callback that receives the entity and, where
 * the component carries data, its values. The accessor macros in game_entity.hpp paste the
 * interface name from the component name (PositionListener gives IPositionListener), so renaming
 * one side breaks the other.
 */
#pragma once

#include "world/ball_form.hpp"
#include "world/level_types.hpp"

namespace kolo {

// A forward declaration is enough because the callbacks take a reference; a listener that uses the
// entity's accessors must include world/game_entity.hpp.
class GameEntity;

// A listener registers itself on an entity's listener component and is called at the end
// of each step in which the watched component of that entity changed, with the values it
// has then. Listeners are not owned by the entity.

class IAnyRingCollectedListener {
 public:
  // Every callback has its own name, so one class can implement several of these interfaces
  // without clashes. It must then register for each of them separately.
  virtual ~IAnyRingCollectedListener() = default;
  virtual void OnAnyRingCollected(GameEntity& entity, int value) = 0;
};
class IBallListener {
 public:
  virtual ~IBallListener() = default;
  virtual void OnBall(GameEntity& entity, BallForm value) = 0;
};
class IDeathListener {
 public:
  virtual ~IDeathListener() = default;
  virtual void OnDeath(GameEntity& entity, bool dirtyFlag) = 0;
};
class IExitPointListener {
 public:
  virtual ~IExitPointListener() = default;
  virtual void OnExitPoint(GameEntity& entity, bool isOpen) = 0;
};
class IGameOverListener {
 public:
  virtual ~IGameOverListener() = default;
  virtual void OnGameOver(GameEntity& entity, bool passed) = 0;
};
class IGravityBonusTimeListener {
 public:
  virtual ~IGravityBonusTimeListener() = default;
  virtual void OnGravityBonusTime(GameEntity& entity, int remain) = 0;
};
// Passes no remaining time because a removed component has none to give. Registering for
// IGravityBonusTimeListener does not cover removal: the two are separate lists.
class IGravityBonusTimeRemovedListener {
 public:
  virtual ~IGravityBonusTimeRemovedListener() = default;
  virtual void OnGravityBonusTimeRemoved(GameEntity& entity) = 0;
};
class IJumpBonusTimeListener {
 public:
  virtual ~IJumpBonusTimeListener() = default;
  virtual void OnJumpBonusTime(GameEntity& entity, int remain) = 0;
};
class IJumpBonusTimeRemovedListener {
 public:
  virtual ~IJumpBonusTimeRemovedListener() = default;
  virtual void OnJumpBonusTimeRemoved(GameEntity& entity) = 0;
};
class ILifeListener {
 public:
  virtual ~ILifeListener() = default;
  virtual void OnLife(GameEntity& entity, int value) = 0;
};
class ILifePickupListener {
 public:
  virtual ~ILifePickupListener() = default;
  virtual void OnLifePickup(GameEntity& entity, bool collected) = 0;
};
// Carries no value, so the call itself is the whole message.
class ILocalPlayerListener {
 public:
  virtual ~ILocalPlayerListener() = default;
  virtual void OnLocalPlayer(GameEntity& entity) = 0;
};
// The record is not handed over: it belongs to the level or the saved game, so a listener must not
// delete it. Reading its fields needs the level layer's definition.
class IMoveSpikeListener {
 public:
  virtual ~IMoveSpikeListener() = default;
  virtual void OnMoveSpike(GameEntity& entity, MoveSpikeData* data) = 0;
};
class IPositionListener {
 public:
  virtual ~IPositionListener() = default;
  virtual void OnPosition(GameEntity& entity, int x, int y) = 0;
};
class IRevivalPointListener {
 public:
  virtual ~IRevivalPointListener() = default;
  virtual void OnRevivalPoint(GameEntity& entity, bool collected) = 0;
};
class IRingListener {
 public:
  virtual ~IRingListener() = default;
  virtual void OnRing(GameEntity& entity, bool collected) = 0;
};
class IScoreListener {
 public:
  virtual ~IScoreListener() = default;
  virtual void OnScore(GameEntity& entity, int value) = 0;
};
class ISpeedBonusTimeListener {
 public:
  virtual ~ISpeedBonusTimeListener() = default;
  virtual void OnSpeedBonusTime(GameEntity& entity, int remain) = 0;
};
class ISpeedBonusTimeRemovedListener {
 public:
  virtual ~ISpeedBonusTimeRemovedListener() = default;
  virtual void OnSpeedBonusTimeRemoved(GameEntity& entity) = 0;
};

}  // namespace kolo
