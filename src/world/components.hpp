#pragma once

#include <string>
#include <vector>

#include "world/ball_form.hpp"
#include "world/component_catalogue.hpp"
#include "world/ecs/component.hpp"
#include "world/level_types.hpp"
#include "world/listeners.hpp"

namespace kolo {

// One struct per component kind, named <Name>Component, fields as the catalogue lists
// them. `kName` is the type's name, used to find a trigger component's matcher by name.
// Pointers in MapComponent and MoveSpikeComponent are not owned: the level record or the
// saved game owns what they point to.

#define KOLO_COMPONENT_V1(N, n, T1, f1, a1)              \
  struct N##Component : ecs::IComponent {                \
    static constexpr const char* kName = #N "Component"; \
    T1 f1{};                                             \
  };
#define KOLO_COMPONENT_V2(N, n, T1, f1, a1, T2, f2, a2)  \
  struct N##Component : ecs::IComponent {                \
    static constexpr const char* kName = #N "Component"; \
    T1 f1{};                                             \
    T2 f2{};                                             \
  };
#define KOLO_COMPONENT_V3(N, n, T1, f1, a1, T2, f2, a2, T3, f3, a3) \
  struct N##Component : ecs::IComponent {                           \
    static constexpr const char* kName = #N "Component";            \
    T1 f1{};                                                        \
    T2 f2{};                                                        \
    T3 f3{};                                                        \
  };
#define KOLO_COMPONENT_L(N, n)                           \
  struct N##Component : ecs::IComponent {                \
    static constexpr const char* kName = #N "Component"; \
    std::vector<I##N*> value;                            \
  };
#define KOLO_COMPONENT_F(N, n, prefix)                   \
  struct N##Component : ecs::IComponent {                \
    static constexpr const char* kName = #N "Component"; \
  };

KOLO_COMPONENTS(KOLO_COMPONENT_V1, KOLO_COMPONENT_V2, KOLO_COMPONENT_V3, KOLO_COMPONENT_L,
                KOLO_COMPONENT_F)

#undef KOLO_COMPONENT_V1
#undef KOLO_COMPONENT_V2
#undef KOLO_COMPONENT_V3
#undef KOLO_COMPONENT_L
#undef KOLO_COMPONENT_F

}  // namespace kolo
