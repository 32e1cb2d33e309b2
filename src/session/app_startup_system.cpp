/*
 * Acts only in the initialise pass, through the game context; the service provider is not kept.
 */
#include "session/app_startup_system.hpp"

#include "world/game_log.hpp"

namespace kolo {

AppStartupSystem::AppStartupSystem(Contexts& contexts, IServiceProvider& /*serviceProvider*/)
    : _context(contexts.game()) {}

void AppStartupSystem::Initialize() {
  GameLog("Game start");
  _context.isGameStarted(true);
}

}  // namespace kolo
