#pragma once

#include <type_traits>

#include "world/game_entity.hpp"

namespace kolo {

/// Links a view listener to `entity` in the order every view listener relies on: first
/// shows the entity's current state, calling `show(entity, component)` when the entity
/// holds the component `get` returns, then registers `listener` with `add` (e.g.
/// `&GameEntity::death`, `&GameEntity::AddDeathListener`), so the listener starts from the
/// state and hears every later change. Does nothing when `entity` is nullptr.
template <class Component, class Listener, class Show>
void LinkEntityListener(GameEntity* entity, Component* (GameEntity::*get)() const,
                        void (GameEntity::*add)(Listener*),
                        std::type_identity_t<Listener>* listener, Show show) {
  if (entity == nullptr) return;
  if (const Component* component = (entity->*get)()) show(*entity, *component);
  (entity->*add)(listener);
}

/// Takes `listener` off `entity` with `remove` (e.g. `&GameEntity::RemoveDeathListener`),
/// removing the list component when it empties. After the entity's destruction it holds no
/// list any more and this removes nothing. Does nothing when `entity` is nullptr.
template <class Listener>
void UnlinkEntityListener(GameEntity* entity, void (GameEntity::*remove)(Listener*, bool),
                          std::type_identity_t<Listener>* listener) {
  if (entity != nullptr) (entity->*remove)(listener, true);
}

}  // namespace kolo
