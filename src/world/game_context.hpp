#pragma once

#include "world/ecs/context.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

/// The "Game" context: 64 component kinds, creation numbering from 0, holder tracking in
/// safe mode, entities of type GameEntity.
///
/// Unique components live each on an entity of its own:
/// - value components Level, Map, Gravity (told on Map): `mapEntity()` (nullptr when
///   none), `map()` (throws ecs::EcsException when there is no map entity), `hasMap()`,
///   `SetMap(levelData)` (throws when one exists), `ReplaceMap(levelData)`,
///   `RemoveMap()` (destroys the whole entity; throws when there is none);
/// - flags GameStarted and the four Move...Input (told on MoveUpInput):
///   `moveUpInputEntity()`, `isMoveUpInput()`, `isMoveUpInput(bool)`: setting creates a
///   new entity holding the flag, clearing destroys that entity.
class GameContext : public ecs::Context {
 public:
  /// An empty context of the 64 kinds, in safe mode: an entity tracks who retains it.
  GameContext();

  /// A new enabled entity with every slot empty, retained by the context until destroyed.
  GameEntity* CreateEntity() { return static_cast<GameEntity*>(CreateEntityBase()); }

#define KOLO_UNIQUE_VALUE(N, n, T1, a1)                \
  GameEntity* n##Entity() const {                      \
    return _##n##Group->GetSingleEntity<GameEntity>(); \
  }                                                    \
  N##Component* n() const {                            \
    GameEntity* entity = n##Entity();                  \
    if (entity == nullptr) [[unlikely]]                \
      ThrowNo##N();                                    \
    return entity->n();                                \
  }                                                    \
  bool has##N() const {                                \
    return n##Entity() != nullptr;                     \
  }                                                    \
  GameEntity* Set##N(T1 a1);                           \
  void Replace##N(T1 a1);                              \
  void Remove##N();

  // The unique value components, each on an entity of its own (see above): Set throws
  // when one exists, map() and Remove throw when none does.
  KOLO_UNIQUE_VALUE(Gravity, gravity, int, newValue)
  KOLO_UNIQUE_VALUE(Level, level, int, newValue)
  KOLO_UNIQUE_VALUE(Map, map, LevelData*, newLevelData)
#undef KOLO_UNIQUE_VALUE

#define KOLO_UNIQUE_FLAG(N, n)                         \
  GameEntity* n##Entity() const {                      \
    return _##n##Group->GetSingleEntity<GameEntity>(); \
  }                                                    \
  bool is##N() const {                                 \
    return n##Entity() != nullptr;                     \
  }                                                    \
  void is##N(bool value) {                             \
    if (value == is##N()) return;                      \
    if (value) {                                       \
      CreateEntity()->is##N(true);                     \
    } else {                                           \
      n##Entity()->Destroy();                          \
    }                                                  \
  }

  // The unique flags: setting makes an entity that holds the flag, clearing destroys it;
  // writing the present state does nothing.
  KOLO_UNIQUE_FLAG(GameStarted, gameStarted)
  KOLO_UNIQUE_FLAG(MoveDownInput, moveDownInput)
  KOLO_UNIQUE_FLAG(MoveLeftInput, moveLeftInput)
  KOLO_UNIQUE_FLAG(MoveRightInput, moveRightInput)
  KOLO_UNIQUE_FLAG(MoveUpInput, moveUpInput)
#undef KOLO_UNIQUE_FLAG

 private:
  [[noreturn]] void ThrowNoGravity() const;
  [[noreturn]] void ThrowNoLevel() const;
  [[noreturn]] void ThrowNoMap() const;

  ecs::Group* _gravityGroup;
  ecs::Group* _levelGroup;
  ecs::Group* _mapGroup;
  ecs::Group* _gameStartedGroup;
  ecs::Group* _moveDownInputGroup;
  ecs::Group* _moveLeftInputGroup;
  ecs::Group* _moveRightInputGroup;
  ecs::Group* _moveUpInputGroup;
};

}  // namespace kolo
