#pragma once

// The one table of the game's 64 component kinds. Everything per component -- the
// structs, the index table, the entity accessors, the matchers -- is expanded from it.
// A row's place is its index: the rows stand in the ordinal order of their type names,
// "Component" included (so BallChangeForm precedes Ball, GravityBonus... precede
// Gravity), and game_components_lookup.hpp checks that order and the count at compile
// time.
//
//   V1/V2/V3(Name, name, then per field: type, field, argument)
//   L(Name, name)                listener component: std::vector<IName*> value
//   F(Name, name, prefix)        flag component; its accessor is prefix##Name
//
// Units: positions in level pixels (12 to a cell, y downwards); speeds in tenths of a
// level pixel per step; times in steps (30 a second).
#define KOLO_COMPONENTS(V1, V2, V3, L, F)                                                          \
  L(AnyRingCollectedListener, anyRingCollectedListener)  /* told of any RingCollected */           \
  V1(Asset, asset, std::string, assetName, newAssetName) /* view template name */                  \
  V1(BallChangeForm, ballChangeForm, BallForm, targetForm,                                         \
     newTargetForm)                         /* form asked by a tile */                             \
  V1(Ball, ball, BallForm, value, newValue) /* marks the ball; its present form */                 \
  L(BallListener, ballListener)                                                                    \
  F(CollisionFlag, collisionFlag, is)             /* a tile contact collided this step */          \
  F(CollisionRubberFlag, collisionRubberFlag, is) /* ... and the tile was rubber */                \
  V1(CountdownAfterDeath, countdownAfterDeath, int, value, newValue) /* steps, 30 */               \
  V1(Death, death, bool, dirtyFlag, newDirtyFlag)                    /* died; true from a spike */ \
  L(DeathListener, deathListener)                                                                  \
  V1(Direction, direction, int, value, newValue) /* input bits: 8 up, 4 down, 2 right, 1 left */   \
  V1(ExitPoint, exitPoint, bool, isOpen, newIsOpen) /* the exit; open once all rings */            \
  L(ExitPointListener, exitPointListener)                                                          \
  V1(GameOver, gameOver, bool, passed, newPassed) /* level ended; true when passed */              \
  L(GameOverListener, gameOverListener)                                                            \
  F(GameStarted, gameStarted, is)   /* unique: set once at start-up */                             \
  F(GravityBonus, gravityBonus, is) /* gravity reversed while set */                               \
  V1(GravityBonusTime, gravityBonusTime, int, remain, newRemain) /* steps left */                  \
  L(GravityBonusTimeListener, gravityBonusTimeListener)                                            \
  L(GravityBonusTimeRemovedListener, gravityBonusTimeRemovedListener)                              \
  V1(Gravity, gravity, int, value, newValue) /* unique; nothing reads it */                        \
  V1(GridId, gridId, int, value, newValue)   /* cell index: column + row * map width */            \
  F(Grounded, grounded, is)                  /* the ball rests on ground */                        \
  V1(JumpBonusTime, jumpBonusTime, int, remain, newRemain) /* steps left */                        \
  L(JumpBonusTimeListener, jumpBonusTimeListener)                                                  \
  L(JumpBonusTimeRemovedListener, jumpBonusTimeRemovedListener)                                    \
  V1(JumpOffset, jumpOffset, int, value, newValue) /* speed added to a jump's take-off */          \
  V1(Level, level, int, value, newValue)           /* unique: number of the level played */        \
  V1(Life, life, int, value, newValue)             /* lives: 3 at creation, at most 5 */           \
  L(LifeListener, lifeListener)                                                                    \
  V1(LifePickup, lifePickup, bool, collected, newCollected) /* extra life; taken */                \
  L(LifePickupListener, lifePickupListener)                                                        \
  F(LocalPlayer, localPlayer, is) /* the player's own ball */                                      \
  L(LocalPlayerListener, localPlayerListener)                                                      \
  V1(Map, map, LevelData*, levelData, newLevelData) /* unique: record played, not owned */         \
  V3(Mass, mass, float, value, newValue, int, maxGravityVelocity, newMaxGravityVelocity, int,      \
     gravityAccel, newGravityAccel)     /* 1.0 carried; speed limit; speed gained a step */        \
  F(MoveDownInput, moveDownInput, is)   /* unique: held this step */                               \
  F(MoveLeftInput, moveLeftInput, is)   /* unique: held this step */                               \
  F(MoveRightInput, moveRightInput, is) /* unique: held this step */                               \
  V1(MoveSpike, moveSpike, MoveSpikeData*, data, newData) /* its record, not owned */              \
  L(MoveSpikeListener, moveSpikeListener)                                                          \
  F(MoveUpInput, moveUpInput, is)          /* unique: held this step */                            \
  F(Mute, mute, is)                        /* restored as taken: its view makes no sound */        \
  V1(Player, player, int, value, newValue) /* player number; the ball has 0 */                     \
  V2(Position, position, int, x, newX, int, y, newY) /* top-left, level pixels */                  \
  L(PositionListener, positionListener)                                                            \
  V3(RevivalData, revivalData, int, respawnCellX, newRespawnCellX, int, respawnCellY,              \
     newRespawnCellY, BallForm, respawnBallForm, newRespawnBallForm) /* cell and form */           \
  V1(RevivalPoint, revivalPoint, bool, collected, newCollected)      /* checkpoint; taken */       \
  L(RevivalPointListener, revivalPointListener)                                                    \
  V1(RingCollected, ringCollected, int, value, newValue) /* rings taken this level */              \
  V1(Ring, ring, bool, collected, newCollected)          /* a ring; taken */                       \
  L(RingListener, ringListener)                                                                    \
  V1(Score, score, int, value, newValue) /* points, held on the ball */                            \
  L(ScoreListener, scoreListener)                                                                  \
  V1(SlideControl, slideControl, int, value, newValue)       /* step counter: 0, 1, 2 */           \
  V1(SpeedBonusTime, speedBonusTime, int, remain, newRemain) /* steps left */                      \
  L(SpeedBonusTimeListener, speedBonusTimeListener)                                                \
  L(SpeedBonusTimeRemovedListener, speedBonusTimeRemovedListener)                                  \
  F(TriggerAddCountDownAfterDeathSystem, triggerAddCountDownAfterDeathSystem, is)                  \
  F(TriggerBallChangeFormSystem, triggerBallChangeFormSystem, is)                                  \
  F(TriggerOpenExitPointWhenCollectFullRingSystem, triggerOpenExitPointWhenCollectFullRingSystem,  \
    is)                                                                                            \
  F(TriggerViewSystem, triggerViewSystem, is)                                                      \
  V2(Velocity, velocity, int, x, newX, int, y, newY) /* tenths of a pixel per step */              \
  F(View, view, has)                                 /* wants a view made from its Asset */

// Swallows a table row for the expansions that skip a kind.
#define KOLO_SKIP(...)
