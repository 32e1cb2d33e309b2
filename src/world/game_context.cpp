/*
 * Keeps the single Gravity, Level and Map values of a game, each as a component on an entity of
 * its own. The constructor asks for one group per unique component, and the lookups in the header
 * read those groups to find the holder. Set creates the holder, Replace rewrites it or falls back
 * to Set, and Remove destroys it, so presence is decided by whether the entity exists and no
 * separate flag has to be kept in step.
 */
#include "world/game_context.hpp"

#include <memory>
#include <string>

#include "world/ecs/exceptions.hpp"

namespace kolo {

// The base must be complete before the groups are requested, and C++ guarantees that by
// constructing bases before members. The lambda has to make GameEntity objects, because
// CreateEntity and the group lookups cast to that type without a check. The name and type vectors
// are passed in slot index order.
GameContext::GameContext()
    : ecs::Context(GameComponentsLookup::TotalComponents, 0,
                   ecs::ContextInfo{"Game", GameComponentsLookup::componentNames,
                                    GameComponentsLookup::componentTypes},
                   [] { return std::make_unique<GameEntity>(); }),
      _gravityGroup(&GetGroup(GameMatcher::Gravity())),
      _levelGroup(&GetGroup(GameMatcher::Level())),
      _mapGroup(&GetGroup(GameMatcher::Map())),
      _gameStartedGroup(&GetGroup(GameMatcher::GameStarted())),
      _moveDownInputGroup(&GetGroup(GameMatcher::MoveDownInput())),
      _moveLeftInputGroup(&GetGroup(GameMatcher::MoveLeftInput())),
      _moveRightInputGroup(&GetGroup(GameMatcher::MoveRightInput())),
      _moveUpInputGroup(&GetGroup(GameMatcher::MoveUpInput())) {}

// Set tests for a holder before it creates an entity, so a refused call leaves no stray entity
// behind. Remove destroys the holder together with whatever other components were put on it.
// Replace keeps the same entity when there is one, so pointers to the holder stay usable. For Map,
// a failed read says "Game has no entity with MapComponent!".
#define KOLO_UNIQUE_VALUE_DEF(N, n, T1, a1)                                                   \
  void GameContext::ThrowNo##N() const {                                                      \
    throw ecs::EntityDoesNotHaveComponentException(                                           \
        "Cannot get " #N "!\n" + contextInfo().name + " has no entity with " #N "Component!", \
        "You should check if the context has a " #n "Entity before reading " #n ".");         \
  }                                                                                           \
  GameEntity* GameContext::Set##N(T1 a1) {                                                    \
    if (has##N()) {                                                                           \
      throw ecs::EntityAlreadyHasComponentException(                                          \
          "Could not set " #N "!\n" + contextInfo().name +                                    \
              " already has an entity with " #N "Component!",                                 \
          "You should check if the context already has a " #n                                 \
          "Entity before setting it or use context.Replace" #N "().");                        \
    }                                                                                         \
    GameEntity* entity = CreateEntity();                                                      \
    entity->Add##N(a1);                                                                       \
    return entity;                                                                            \
  }                                                                                           \
  void GameContext::Remove##N() {                                                             \
    GameEntity* entity = n##Entity();                                                         \
    if (entity == nullptr) {                                                                  \
      throw ecs::EntityDoesNotHaveComponentException(                                         \
          "Cannot remove " #N "!\n" + contextInfo().name + " has no " #N "Component!",        \
          "You should check if the context has a " #n "Entity before removing it.");          \
    }                                                                                         \
    entity->Destroy();                                                                        \
  }                                                                                           \
  void GameContext::Replace##N(T1 a1) {                                                       \
    GameEntity* entity = n##Entity();                                                         \
    if (entity == nullptr) {                                                                  \
      Set##N(a1);                                                                             \
    } else {                                                                                  \
      entity->Replace##N(a1);                                                                 \
    }                                                                                         \
  }

// These rows must match the KOLO_UNIQUE_VALUE rows of the header in name and type. Presence does
// not depend on the value: after SetLevel(0) or SetMap(nullptr), hasLevel() and hasMap() are true.
KOLO_UNIQUE_VALUE_DEF(Gravity, gravity, int, newValue)
KOLO_UNIQUE_VALUE_DEF(Level, level, int, newValue)
KOLO_UNIQUE_VALUE_DEF(Map, map, LevelData*, newLevelData)
#undef KOLO_UNIQUE_VALUE_DEF

}  // namespace kolo
