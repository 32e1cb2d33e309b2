#pragma once

#include <memory>

#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/services.hpp"

namespace kolo {

/// The whole system tree of a game: CoreSystems, GameSystems, LateExcuteCoreSystems and
/// GameEventSystems, in that order. The event systems' collectors collect from here on,
/// so everything the initialise phase sets up is seen by the first event pass. `configs`
/// (the level record and the saved game the game starts from) goes to the level set-up as
/// it is; the services go to the systems that need them. Neither is owned; both must
/// outlive the tree.
std::unique_ptr<ecs::Systems> GetSystems(Contexts& contexts, IServiceProvider& serviceProvider,
                                         const GameConfigs& configs);

}  // namespace kolo
