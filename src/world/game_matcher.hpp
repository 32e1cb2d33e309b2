#pragma once

#include <initializer_list>
#include <string_view>

#include "world/component_catalogue.hpp"
#include "world/ecs/matcher.hpp"

namespace kolo {

/// One cached all-of matcher per component (`GameMatcher::Score()`), built on first use,
/// printing with the component names, alive for the whole process.
struct GameMatcher {
  // Score(), Position(), ...: the cached all-of matcher of one component, named after it
  // ("Score"); the same object on every call.
#define KOLO_MATCHER_V(N, ...) static const ecs::Matcher& N();
#define KOLO_MATCHER_L(N, n) static const ecs::Matcher& N();
#define KOLO_MATCHER_F(N, n, prefix) static const ecs::Matcher& N();
  KOLO_COMPONENTS(KOLO_MATCHER_V, KOLO_MATCHER_V, KOLO_MATCHER_V, KOLO_MATCHER_L, KOLO_MATCHER_F)
#undef KOLO_MATCHER_V
#undef KOLO_MATCHER_L
#undef KOLO_MATCHER_F

  /// A new matcher of the entities holding every listed component (indices of
  /// GameComponentsLookup, or the components of the listed matchers), printing with the
  /// component names. Not cached: a group asked for twice with equal matchers is still
  /// one group (the context keys groups by their masks). Allocates.
  static ecs::Matcher AllOf(std::initializer_list<int> indices);
  static ecs::Matcher AllOf(std::initializer_list<const ecs::Matcher*> matchers);
  /// As AllOf, for the entities holding at least one of the listed components.
  static ecs::Matcher AnyOf(std::initializer_list<int> indices);
  static ecs::Matcher AnyOf(std::initializer_list<const ecs::Matcher*> matchers);

  /// The single-component matcher whose component is named `name` ("TriggerViewSystem"),
  /// or nullptr when no component has that name.
  static const ecs::Matcher* FindByName(std::string_view name);
};

}  // namespace kolo
