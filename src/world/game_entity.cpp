#include "world/game_entity.hpp"

namespace kolo {

// The shared instance of each flag, used whenever the flag's pool is empty.
#define KOLO_FLAG_INSTANCE(N, n, prefix) N##Component GameEntity::n##Component;
KOLO_COMPONENTS(KOLO_SKIP, KOLO_SKIP, KOLO_SKIP, KOLO_SKIP, KOLO_FLAG_INSTANCE)
#undef KOLO_FLAG_INSTANCE

}  // namespace kolo
