/*
 * Defines the cached single-component matchers, the combining factories and the lookup by name.
 * Every matcher made here passes through Named, which attaches the component names used for
 * printing.
 */
#include "world/game_matcher.hpp"

#include <array>

#include "world/game_components_lookup.hpp"

namespace kolo {
namespace {

// Stores the address of the name table, not a copy, so the table must outlive the matcher.
ecs::Matcher Named(ecs::Matcher m) {
  m.componentNames = &GameComponentsLookup::componentNames;
  return m;
}

}  // namespace

// The function-local static is built once, on the first call, and later calls return the same
// object, so its address can be kept.
#define KOLO_MATCHER_DEF(N)                                                                    \
  const ecs::Matcher& GameMatcher::N() {                                                       \
    static const ecs::Matcher matcher = Named(ecs::Matcher::AllOf({GameComponentsLookup::N})); \
    return matcher;                                                                            \
  }
#define KOLO_MATCHER_V(N, ...) KOLO_MATCHER_DEF(N)
#define KOLO_MATCHER_L(N, n) KOLO_MATCHER_DEF(N)
#define KOLO_MATCHER_F(N, n, prefix) KOLO_MATCHER_DEF(N)
KOLO_COMPONENTS(KOLO_MATCHER_V, KOLO_MATCHER_V, KOLO_MATCHER_V, KOLO_MATCHER_L, KOLO_MATCHER_F)
#undef KOLO_MATCHER_V
#undef KOLO_MATCHER_L
#undef KOLO_MATCHER_F
#undef KOLO_MATCHER_DEF

ecs::Matcher GameMatcher::AllOf(std::initializer_list<int> indices) {
  return Named(ecs::Matcher::AllOf(indices));
}
ecs::Matcher GameMatcher::AllOf(std::initializer_list<const ecs::Matcher*> matchers) {
  return Named(ecs::Matcher::AllOf(matchers));
}
ecs::Matcher GameMatcher::AnyOf(std::initializer_list<int> indices) {
  return Named(ecs::Matcher::AnyOf(indices));
}
ecs::Matcher GameMatcher::AnyOf(std::initializer_list<const ecs::Matcher*> matchers) {
  return Named(ecs::Matcher::AnyOf(matchers));
}

// Returns the matcher at the index where the name is found, which requires the getters and
// componentNames to be in the same order. The table holds functions instead of matchers, so a
// search builds just the one it returns.
const ecs::Matcher* GameMatcher::FindByName(std::string_view name) {
  using Getter = const ecs::Matcher& (*)();
#define KOLO_GETTER_V(N, ...) &GameMatcher::N,
#define KOLO_GETTER_L(N, n) &GameMatcher::N,
#define KOLO_GETTER_F(N, n, prefix) &GameMatcher::N,
  static constexpr std::array<Getter, GameComponentsLookup::TotalComponents> getters = {
      KOLO_COMPONENTS(KOLO_GETTER_V, KOLO_GETTER_V, KOLO_GETTER_V, KOLO_GETTER_L, KOLO_GETTER_F)};
#undef KOLO_GETTER_V
#undef KOLO_GETTER_L
#undef KOLO_GETTER_F
  const auto& names = GameComponentsLookup::componentNames;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return &getters[i]();
  return nullptr;
}

}  // namespace kolo
