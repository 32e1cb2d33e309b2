/*
 * Generates the typed face of an entity: one macro per component shape turns each catalogue row
 * into methods over the numbered slots of ecs::Entity. Reads cast the slot's pointer to the row's
 * type, while writes fill a component object first and then hand it to the base, which does the
 * storing and notifying. Value components of one, two or three fields share the same three-way
 * Replace; listener lists are built on the one-field shape, and flags use a simpler on/off pair.
 * Slot indices come from GameComponentsLookup, so index, type and accessor all follow from the
 * same row.
 */
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "world/components.hpp"
#include "world/ecs/context.hpp"
#include "world/ecs/entity.hpp"
#include "world/game_components_lookup.hpp"

namespace kolo {

/// An entity of the game context with typed accessors for every component kind.
///
/// How the accessors map onto C++ (properties become getters, written properties a
/// setter of the same name):
/// - value component X: `x()` the component or nullptr; `hasX()`; `AddX(fields...)`
///   (throws when present); `ReplaceX(fields...)` (adds when absent, and always notifies,
///   even with equal values); `RemoveX()` (throws when absent). Component objects come
///   from the slot's pool and every field is assigned, so no stale value survives. A
///   Replace of a present component that no group with a handler watches (so nobody is
///   told of it) assigns the fields of the object in place; as after any change, a
///   pointer to the component taken before it shows the new values or others.
/// - flag F: `isF()` and `isF(bool)`; writing the present state does nothing. `View` is
///   `hasView()` / `hasView(bool)`.
/// - listener component XListener: the value operations over the whole list, plus
///   `AddXListener(IXListener*)` (appends, duplicates allowed) and
///   `RemoveXListener(IXListener*, removeComponentWhenEmpty)` (removes the first
///   occurrence; does nothing when the entity no longer holds the list).
class GameEntity : public ecs::Entity {
 public:
// The cast is unchecked, so it relies on slot N holding nothing but an N##Component; storing
// another type there through the untyped base calls would make the getter return a wrongly typed
// pointer. An empty slot gives nullptr, which the cast keeps, so callers must test the result or
// call has first. Flags do not use this block: they get no getter for the component object, and
// their removal goes through the setter.
#define KOLO_ACCESSORS_COMMON(N, n)                                              \
  N##Component* n() const {                                                      \
    return static_cast<N##Component*>(TryGetComponent(GameComponentsLookup::N)); \
  }                                                                              \
  bool has##N() const {                                                          \
    return HasComponent(GameComponentsLookup::N);                                \
  }                                                                              \
  void Remove##N() {                                                             \
    RemoveComponent(GameComponentsLookup::N);                                    \
  }

// Replace tries three routes in order. ReplaceInPlace returns an object when nobody needs telling,
// and assigning the field is then the whole job. ReplaceTold returns an object that must be filled
// and then passed to ReplaceComponent. If both return null, Make supplies a filled object. The
// field is written before ReplaceComponent so that whoever is told sees the new value. Each route
// returns, so a1 is moved from at most once per call. The block ends with "public:" because Make
// switched the class to private; without it, the accessors of the next row would be private.
#define KOLO_ACCESSORS_V1(N, n, T1, f1, a1)                                              \
  KOLO_ACCESSORS_COMMON(N, n)                                                            \
  void Add##N(T1 a1) {                                                                   \
    AddComponent(GameComponentsLookup::N, Make##N(std::move(a1)));                       \
  }                                                                                      \
  void Replace##N(T1 a1) {                                                               \
    if (auto* c = static_cast<N##Component*>(ReplaceInPlace(GameComponentsLookup::N))) { \
      c->f1 = std::move(a1);                                                             \
      return;                                                                            \
    }                                                                                    \
    if (auto* c = static_cast<N##Component*>(ReplaceTold(GameComponentsLookup::N))) {    \
      c->f1 = std::move(a1);                                                             \
      ReplaceComponent(GameComponentsLookup::N, c);                                      \
      return;                                                                            \
    }                                                                                    \
    ReplaceComponent(GameComponentsLookup::N, Make##N(std::move(a1)));                   \
  }                                                                                      \
                                                                                         \
 private:                                                                                \
  N##Component* Make##N(T1 a1) {                                                         \
    auto* c = CreateComponent<N##Component>(GameComponentsLookup::N);                    \
    c->f1 = std::move(a1);                                                               \
    return c;                                                                            \
  }                                                                                      \
                                                                                         \
 public:

// Both fields are written before ReplaceComponent, so a handler cannot see one new value beside
// one old. CreateComponent may return an object that was used before: if it last held 5 and 9,
// Make called with 3 and 7 must overwrite both, and skipping one would leak the old number into
// this entity. Arguments pair with fields by position, a1 to f1 and a2 to f2, so two arguments of
// the same type swapped in a call still compile.
#define KOLO_ACCESSORS_V2(N, n, T1, f1, a1, T2, f2, a2)                                  \
  KOLO_ACCESSORS_COMMON(N, n)                                                            \
  void Add##N(T1 a1, T2 a2) {                                                            \
    AddComponent(GameComponentsLookup::N, Make##N(a1, a2));                              \
  }                                                                                      \
  void Replace##N(T1 a1, T2 a2) {                                                        \
    if (auto* c = static_cast<N##Component*>(ReplaceInPlace(GameComponentsLookup::N))) { \
      c->f1 = a1;                                                                        \
      c->f2 = a2;                                                                        \
      return;                                                                            \
    }                                                                                    \
    if (auto* c = static_cast<N##Component*>(ReplaceTold(GameComponentsLookup::N))) {    \
      c->f1 = a1;                                                                        \
      c->f2 = a2;                                                                        \
      ReplaceComponent(GameComponentsLookup::N, c);                                      \
      return;                                                                            \
    }                                                                                    \
    ReplaceComponent(GameComponentsLookup::N, Make##N(a1, a2));                          \
  }                                                                                      \
                                                                                         \
 private:                                                                                \
  N##Component* Make##N(T1 a1, T2 a2) {                                                  \
    auto* c = CreateComponent<N##Component>(GameComponentsLookup::N);                    \
    c->f1 = a1;                                                                          \
    c->f2 = a2;                                                                          \
    return c;                                                                            \
  }                                                                                      \
                                                                                         \
 public:

// The three assignments appear in three places, the in-place route, the told route and Make, and a
// change to the fields has to reach each of them; one missed in Replace would keep the old value
// on that route only. A component with four fields would need a further macro shape, and
// KOLO_COMPONENTS, which takes one macro per shape, would need another argument wherever it is
// used.
#define KOLO_ACCESSORS_V3(N, n, T1, f1, a1, T2, f2, a2, T3, f3, a3)                      \
  KOLO_ACCESSORS_COMMON(N, n)                                                            \
  void Add##N(T1 a1, T2 a2, T3 a3) {                                                     \
    AddComponent(GameComponentsLookup::N, Make##N(a1, a2, a3));                          \
  }                                                                                      \
  void Replace##N(T1 a1, T2 a2, T3 a3) {                                                 \
    if (auto* c = static_cast<N##Component*>(ReplaceInPlace(GameComponentsLookup::N))) { \
      c->f1 = a1;                                                                        \
      c->f2 = a2;                                                                        \
      c->f3 = a3;                                                                        \
      return;                                                                            \
    }                                                                                    \
    if (auto* c = static_cast<N##Component*>(ReplaceTold(GameComponentsLookup::N))) {    \
      c->f1 = a1;                                                                        \
      c->f2 = a2;                                                                        \
      c->f3 = a3;                                                                        \
      ReplaceComponent(GameComponentsLookup::N, c);                                      \
      return;                                                                            \
    }                                                                                    \
    ReplaceComponent(GameComponentsLookup::N, Make##N(a1, a2, a3));                      \
  }                                                                                      \
                                                                                         \
 private:                                                                                \
  N##Component* Make##N(T1 a1, T2 a2, T3 a3) {                                           \
    auto* c = CreateComponent<N##Component>(GameComponentsLookup::N);                    \
    c->f1 = a1;                                                                          \
    c->f2 = a2;                                                                          \
    c->f3 = a3;                                                                          \
    return c;                                                                            \
  }                                                                                      \
                                                                                         \
 public:

// Both list overloads edit a copy and store it through Replace, so a list change takes the same
// routes and notices as any other value. Adding to an entity without the list starts from an empty
// one. With [A, B, A], removing A leaves [B, A]. With [A], removing A drops the component if
// removeComponentWhenEmpty is true, and otherwise keeps it with an empty list, so has still
// returns true. A value not found leaves the contents alone, yet Replace still runs. The pointers
// are not owned here, so a listener must be taken out before it is destroyed.
#define KOLO_ACCESSORS_L(N, n)                                              \
  KOLO_ACCESSORS_V1(N, n, std::vector<I##N*>, value, newValue)              \
  void Add##N(I##N* value) {                                                \
    std::vector<I##N*> list = has##N() ? n()->value : std::vector<I##N*>{}; \
    list.push_back(value);                                                  \
    Replace##N(std::move(list));                                            \
  }                                                                         \
  void Remove##N(I##N* value, bool removeComponentWhenEmpty) {              \
    if (!has##N()) return;                                                  \
    std::vector<I##N*> list = n()->value;                                   \
    auto it = std::find(list.begin(), list.end(), value);                   \
    if (it != list.end()) list.erase(it);                                   \
    if (removeComponentWhenEmpty && list.empty()) {                         \
      Remove##N();                                                          \
    } else {                                                                \
      Replace##N(std::move(list));                                          \
    }                                                                       \
  }

// The early return keeps AddComponent from being called on a filled slot and RemoveComponent on an
// empty one. Setting takes an object from the slot's pool if there is one, otherwise the static
// instance, which many entities may hold at once; the component's address therefore says nothing
// about which entity it belongs to, and nothing may delete it. The object leaves the pool before
// AddComponent, so a handler that sets the same flag on another entity during the add cannot be
// given the same pool entry.
#define KOLO_ACCESSORS_F(N, n, prefix)                                               \
  static N##Component n##Component;                                                  \
  bool prefix##N() const {                                                           \
    return HasComponent(GameComponentsLookup::N);                                    \
  }                                                                                  \
  void prefix##N(bool value) {                                                       \
    if (value == prefix##N()) return;                                                \
    if (!value) {                                                                    \
      RemoveComponent(GameComponentsLookup::N);                                      \
      return;                                                                        \
    }                                                                                \
    std::vector<ecs::IComponent*>& pool = GetComponentPool(GameComponentsLookup::N); \
    ecs::IComponent* c = &n##Component;                                              \
    if (!pool.empty()) {                                                             \
      c = pool.back();                                                               \
      pool.pop_back();                                                               \
    }                                                                                \
    AddComponent(GameComponentsLookup::N, c);                                        \
  }

  // The accessor macros are expanded here, including the common block and the one-field shape
  // nested in others, so the #undef lines must come after this point. A new catalogue row gets its
  // accessors without an edit to this class, but the static_asserts of the lookup header fix the
  // total at 64 and the number of each kind, and require sorted names, so they stop the build
  // until they agree with the table.
  KOLO_COMPONENTS(KOLO_ACCESSORS_V1, KOLO_ACCESSORS_V2, KOLO_ACCESSORS_V3, KOLO_ACCESSORS_L,
                  KOLO_ACCESSORS_F)

#undef KOLO_ACCESSORS_COMMON
#undef KOLO_ACCESSORS_V1
#undef KOLO_ACCESSORS_V2
#undef KOLO_ACCESSORS_V3
#undef KOLO_ACCESSORS_L
#undef KOLO_ACCESSORS_F
};

}  // namespace kolo
