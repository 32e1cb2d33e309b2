#pragma once

// The one table of the game's 64 component kinds, in index order (the ordinal order of
// their type names, "Component" included). Everything per component -- the structs, the
// index table, the entity accessors, the matchers -- is expanded from this table.
//
//   V1/V2/V3(index, Name, name, then per field: type, field, argument)
//   L(index, Name, name)            listener component: std::vector<IName*> value
//   F(index, Name, name, prefix)    flag component; its accessor is prefix##Name
#define KOLO_COMPONENTS(V1, V2, V3, L, F)                                                         \
  L(0, AnyRingCollectedListener, anyRingCollectedListener)                                        \
  V1(1, Asset, asset, std::string, assetName, newAssetName)                                       \
  V1(2, BallChangeForm, ballChangeForm, BallForm, targetForm, newTargetForm)                      \
  V1(3, Ball, ball, BallForm, value, newValue)                                                    \
  L(4, BallListener, ballListener)                                                                \
  F(5, CollisionFlag, collisionFlag, is)                                                          \
  F(6, CollisionRubberFlag, collisionRubberFlag, is)                                              \
  V1(7, CountdownAfterDeath, countdownAfterDeath, int, value, newValue)                           \
  V1(8, Death, death, bool, dirtyFlag, newDirtyFlag)                                              \
  L(9, DeathListener, deathListener)                                                              \
  V1(10, Direction, direction, int, value, newValue)                                              \
  V1(11, ExitPoint, exitPoint, bool, isOpen, newIsOpen)                                           \
  L(12, ExitPointListener, exitPointListener)                                                     \
  V1(13, GameOver, gameOver, bool, passed, newPassed)                                             \
  L(14, GameOverListener, gameOverListener)                                                       \
  F(15, GameStarted, gameStarted, is)                                                             \
  F(16, GravityBonus, gravityBonus, is)                                                           \
  V1(17, GravityBonusTime, gravityBonusTime, int, remain, newRemain)                              \
  L(18, GravityBonusTimeListener, gravityBonusTimeListener)                                       \
  L(19, GravityBonusTimeRemovedListener, gravityBonusTimeRemovedListener)                         \
  V1(20, Gravity, gravity, int, value, newValue)                                                  \
  V1(21, GridId, gridId, int, value, newValue)                                                    \
  F(22, Grounded, grounded, is)                                                                   \
  V1(23, JumpBonusTime, jumpBonusTime, int, remain, newRemain)                                    \
  L(24, JumpBonusTimeListener, jumpBonusTimeListener)                                             \
  L(25, JumpBonusTimeRemovedListener, jumpBonusTimeRemovedListener)                               \
  V1(26, JumpOffset, jumpOffset, int, value, newValue)                                            \
  V1(27, Level, level, int, value, newValue)                                                      \
  V1(28, Life, life, int, value, newValue)                                                        \
  L(29, LifeListener, lifeListener)                                                               \
  V1(30, LifePickup, lifePickup, bool, collected, newCollected)                                   \
  L(31, LifePickupListener, lifePickupListener)                                                   \
  F(32, LocalPlayer, localPlayer, is)                                                             \
  L(33, LocalPlayerListener, localPlayerListener)                                                 \
  V1(34, Map, map, LevelData*, levelData, newLevelData)                                           \
  V3(35, Mass, mass, float, value, newValue, int, maxGravityVelocity, newMaxGravityVelocity, int, \
     gravityAccel, newGravityAccel)                                                               \
  F(36, MoveDownInput, moveDownInput, is)                                                         \
  F(37, MoveLeftInput, moveLeftInput, is)                                                         \
  F(38, MoveRightInput, moveRightInput, is)                                                       \
  V1(39, MoveSpike, moveSpike, MoveSpikeData*, data, newData)                                     \
  L(40, MoveSpikeListener, moveSpikeListener)                                                     \
  F(41, MoveUpInput, moveUpInput, is)                                                             \
  F(42, Mute, mute, is)                                                                           \
  V1(43, Player, player, int, value, newValue)                                                    \
  V2(44, Position, position, int, x, newX, int, y, newY)                                          \
  L(45, PositionListener, positionListener)                                                       \
  V3(46, RevivalData, revivalData, int, respawnCellX, newRespawnCellX, int, respawnCellY,         \
     newRespawnCellY, BallForm, respawnBallForm, newRespawnBallForm)                              \
  V1(47, RevivalPoint, revivalPoint, bool, collected, newCollected)                               \
  L(48, RevivalPointListener, revivalPointListener)                                               \
  V1(49, RingCollected, ringCollected, int, value, newValue)                                      \
  V1(50, Ring, ring, bool, collected, newCollected)                                               \
  L(51, RingListener, ringListener)                                                               \
  V1(52, Score, score, int, value, newValue)                                                      \
  L(53, ScoreListener, scoreListener)                                                             \
  V1(54, SlideControl, slideControl, int, value, newValue)                                        \
  V1(55, SpeedBonusTime, speedBonusTime, int, remain, newRemain)                                  \
  L(56, SpeedBonusTimeListener, speedBonusTimeListener)                                           \
  L(57, SpeedBonusTimeRemovedListener, speedBonusTimeRemovedListener)                             \
  F(58, TriggerAddCountDownAfterDeathSystem, triggerAddCountDownAfterDeathSystem, is)             \
  F(59, TriggerBallChangeFormSystem, triggerBallChangeFormSystem, is)                             \
  F(60, TriggerOpenExitPointWhenCollectFullRingSystem,                                            \
    triggerOpenExitPointWhenCollectFullRingSystem, is)                                            \
  F(61, TriggerViewSystem, triggerViewSystem, is)                                                 \
  V2(62, Velocity, velocity, int, x, newX, int, y, newY)                                          \
  F(63, View, view, has)

// Swallows a table row for the expansions that skip a kind.
#define KOLO_SKIP(...)
