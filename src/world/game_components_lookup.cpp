/*
 * Expands the component catalogue into two tables, names and runtime types, whose entry i
 * describes the component with index i.
 */
#include "world/game_components_lookup.hpp"

#include "world/components.hpp"

namespace kolo {

#define KOLO_NAME_V(N, ...) #N,
#define KOLO_NAME_L(N, n) #N,
#define KOLO_NAME_F(N, n, prefix) #N,
const std::vector<std::string> GameComponentsLookup::componentNames = {
    KOLO_COMPONENTS(KOLO_NAME_V, KOLO_NAME_V, KOLO_NAME_V, KOLO_NAME_L, KOLO_NAME_F)};
#undef KOLO_NAME_V
#undef KOLO_NAME_L
#undef KOLO_NAME_F

// Row Ball becomes typeid(BallComponent), which needs the complete type; type_index makes the
// result copyable, as a vector element must be here.
#define KOLO_TYPE_V(N, ...) std::type_index(typeid(N##Component)),
#define KOLO_TYPE_L(N, n) std::type_index(typeid(N##Component)),
#define KOLO_TYPE_F(N, n, prefix) std::type_index(typeid(N##Component)),
const std::vector<std::type_index> GameComponentsLookup::componentTypes = {
    KOLO_COMPONENTS(KOLO_TYPE_V, KOLO_TYPE_V, KOLO_TYPE_V, KOLO_TYPE_L, KOLO_TYPE_F)};
#undef KOLO_TYPE_V
#undef KOLO_TYPE_L
#undef KOLO_TYPE_F

}  // namespace kolo
