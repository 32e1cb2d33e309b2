#pragma once

#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/services.hpp"

namespace kolo {

/// Marks the game as started: logs "Game start" and sets the unique GameStarted flag.
class AppStartupSystem final : public ecs::IInitializeSystem {
 public:
  AppStartupSystem(Contexts& contexts, IServiceProvider& serviceProvider);
  void Initialize() override;

 private:
  GameContext& _context;
};

}  // namespace kolo
