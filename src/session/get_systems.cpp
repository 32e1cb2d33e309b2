/*
 * Assembles the root of the tree from four groups, each of which adds its own children while it is
 * constructed, so the tree returned is complete and ready for Initialize.
 */
#include "session/get_systems.hpp"

#include "session/system_groups.hpp"

namespace kolo {

std::unique_ptr<ecs::Systems> GetSystems(Contexts& contexts, IServiceProvider& serviceProvider,
                                         const GameConfigs& configs) {
  auto systems = std::make_unique<ecs::Systems>();
  systems->Add(std::make_unique<CoreSystems>(contexts, serviceProvider));
  systems->Add(std::make_unique<GameSystems>(contexts, serviceProvider, configs));
  systems->Add(std::make_unique<LateExcuteCoreSystems>(contexts, serviceProvider));
  systems->Add(std::make_unique<GameEventSystems>(contexts));
  return systems;
}

}  // namespace kolo
