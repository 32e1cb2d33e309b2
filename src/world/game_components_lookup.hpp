#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "world/component_catalogue.hpp"

namespace kolo {

namespace component_order {
// The rows of the catalogue in order: each kind's index is its place in the table.
#define KOLO_ORDER_V(N, ...) N,
#define KOLO_ORDER_L(N, n) N,
#define KOLO_ORDER_F(N, n, prefix) N,
enum Index : int {
  KOLO_COMPONENTS(KOLO_ORDER_V, KOLO_ORDER_V, KOLO_ORDER_V, KOLO_ORDER_L, KOLO_ORDER_F) Count
};
#undef KOLO_ORDER_V
#undef KOLO_ORDER_L
#undef KOLO_ORDER_F

// The type names with their "Component" ending, in table order.
#define KOLO_TYPE_NAME_V(N, ...) #N "Component",
#define KOLO_TYPE_NAME_L(N, n) #N "Component",
#define KOLO_TYPE_NAME_F(N, n, prefix) #N "Component",
inline constexpr std::array<std::string_view, Count> kTypeNames{KOLO_COMPONENTS(
    KOLO_TYPE_NAME_V, KOLO_TYPE_NAME_V, KOLO_TYPE_NAME_V, KOLO_TYPE_NAME_L, KOLO_TYPE_NAME_F)};
#undef KOLO_TYPE_NAME_V
#undef KOLO_TYPE_NAME_L
#undef KOLO_TYPE_NAME_F

// Rows per kind: value components (V1, V2, V3), listener and flag components.
#define KOLO_KIND_V(...) 'V',
#define KOLO_KIND_L(N, n) 'L',
#define KOLO_KIND_F(N, n, prefix) 'F',
inline constexpr std::array<char, Count> kKinds{
    KOLO_COMPONENTS(KOLO_KIND_V, KOLO_KIND_V, KOLO_KIND_V, KOLO_KIND_L, KOLO_KIND_F)};
#undef KOLO_KIND_V
#undef KOLO_KIND_L
#undef KOLO_KIND_F

/// How many rows of the catalogue are of `kind` ('V' value, 'L' listener, 'F' flag).
constexpr long CountOf(char kind) {
  return std::count(kKinds.begin(), kKinds.end(), kind);
}

static_assert(Count == 64, "an entity's kinds fit one 64-bit mask: exactly 64 kinds");
static_assert(std::is_sorted(kTypeNames.begin(), kTypeNames.end()),
              "rows must stand in the ordinal order of their type names");
static_assert(CountOf('V') == 29 && CountOf('F') == 16 && CountOf('L') == 19,
              "29 value, 16 flag (4 of them triggers) and 19 listener components");
}  // namespace component_order

/// The index of every component kind, their names and types in index order.
struct GameComponentsLookup {
  // Ball, Position, ...: each kind's slot index, its place in the catalogue's table.
#define KOLO_LOOKUP_V(N, ...) static constexpr int N = component_order::N;
#define KOLO_LOOKUP_L(N, n) static constexpr int N = component_order::N;
#define KOLO_LOOKUP_F(N, n, prefix) static constexpr int N = component_order::N;
  KOLO_COMPONENTS(KOLO_LOOKUP_V, KOLO_LOOKUP_V, KOLO_LOOKUP_V, KOLO_LOOKUP_L, KOLO_LOOKUP_F)
#undef KOLO_LOOKUP_V
#undef KOLO_LOOKUP_L
#undef KOLO_LOOKUP_F

  /// Number of component kinds, and of slots on every entity (64).
  static constexpr int TotalComponents = component_order::Count;

  /// "AnyRingCollectedListener", "Asset", ... in index order.
  static const std::vector<std::string> componentNames;
  /// typeid of AnyRingCollectedListenerComponent, AssetComponent, ... in index order.
  static const std::vector<std::type_index> componentTypes;
};

// Spot checks where the ordinal order surprises: a longer name sorts after a shorter
// one only when the shorter one is not its prefix up to "Component".
static_assert(GameComponentsLookup::BallChangeForm == 2 && GameComponentsLookup::Ball == 3);
static_assert(GameComponentsLookup::GravityBonusTimeRemovedListener == 19 &&
              GameComponentsLookup::Gravity == 20);
static_assert(GameComponentsLookup::RingCollected == 49 && GameComponentsLookup::Ring == 50);
static_assert(GameComponentsLookup::View == 63);

}  // namespace kolo
