#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "world/component_catalogue.hpp"

namespace kolo {

/// The index of every component kind, their names and types in index order.
struct GameComponentsLookup {
#define KOLO_LOOKUP_V(I, N, ...) static constexpr int N = I;
#define KOLO_LOOKUP_L(I, N, n) static constexpr int N = I;
#define KOLO_LOOKUP_F(I, N, n, prefix) static constexpr int N = I;
  KOLO_COMPONENTS(KOLO_LOOKUP_V, KOLO_LOOKUP_V, KOLO_LOOKUP_V, KOLO_LOOKUP_L, KOLO_LOOKUP_F)
#undef KOLO_LOOKUP_V
#undef KOLO_LOOKUP_L
#undef KOLO_LOOKUP_F

  static constexpr int TotalComponents = 64;

  /// "AnyRingCollectedListener", "Asset", ... in index order.
  static const std::vector<std::string> componentNames;
  /// typeid of AnyRingCollectedListenerComponent, AssetComponent, ... in index order.
  static const std::vector<std::type_index> componentTypes;
};

}  // namespace kolo
