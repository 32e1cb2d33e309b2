/*
 * Drives one game at a time: StartGame builds the context, services and system tree, and each Step
 * feeds the latched input through that tree. Tick decides when a step is due from the frame times
 * it is given. Step and GetInput use the tree and context without checking them, so StartGame must
 * come first.
 */
#include "session/game_session.hpp"

#include <utility>

#include "physics/continue_game_after_game_over.hpp"
#include "session/get_systems.hpp"
#include "world/game_constants.hpp"

namespace kolo {

GameSession::GameSession(InputLatch& input, IViewService* viewService)
    : _input(input), _viewService(viewService) {}

GameSession::GameSession(InputLatch& input, ViewServiceFactory viewServiceFactory)
    : _input(input), _viewService(nullptr), _viewServiceFactory(std::move(viewServiceFactory)) {}

GameSession::~GameSession() {
  // Views made by an owned service follow the entities: they must see them destroyed
  // before the holder goes, or they would be left pointing at freed entities.
  if (_ownedViewService) {
    // Works without a started game too, since it checks the tree and the context before touching
    // either.
    DestroyCurrentGame();
  } else if (_systems) {
    _systems->TearDown();
  }
}

void GameSession::StartGame(LevelData* levelData, KoloSaveData* saveData) {
  DestroyCurrentGame();
  if (_viewServiceFactory) {
    _ownedViewService.reset();
    _ownedViewService = _viewServiceFactory();
    // Borrowed from the owner above and refreshed for each game, as the previous pointer died with
    // its service.
    _viewService = _ownedViewService.get();
  }
  _saveData = saveData;
  // The old tree refers to the old holder's groups: drop it before the holder.
  _systems.reset();
  _contexts = std::make_unique<Contexts>();
  _configs = std::make_unique<GameConfigs>(levelData, saveData);
  _configService = std::make_unique<kolo::ConfigService>(*_configs);
  _serviceProvider = std::make_unique<ServiceProvider>();
  _serviceProvider->ViewService(_viewService);
  _serviceProvider->ConfigService(_configService.get());
  _systems = GetSystems(*_contexts, *_serviceProvider, *_configs);
  // This first pass skips GetInput, so a press latched before the start stays for the first Step.
  _systems->Initialize();
  _systems->Execute();
  _systems->Cleanup();
}

void GameSession::DestroyCurrentGame() {
  _running = false;
  if (_systems) {
    _systems->DeactivateReactiveSystems();
    _systems->TearDown();
  }
  // Comes after the tear-down, so the systems still find their entities while it runs.
  if (_contexts) _contexts->Reset();
}

void GameSession::GetInput() {
  GameContext& game = _contexts->game();
  // False values are copied as well, so a direction taken by the previous step does not stay set.
  game.isMoveUpInput(_input.IsMoveUpInput);
  game.isMoveDownInput(_input.IsMoveDownInput);
  game.isMoveRightInput(_input.IsMoveRightInput);
  game.isMoveLeftInput(_input.IsMoveLeftInput);
  _input.CleanUp();
}

void GameSession::Step() {
  GetInput();
  _systems->Execute();
  _systems->Cleanup();
}

bool GameSession::Tick(float frameSeconds) {
  if (!_running) return false;
  _accumulatedTime += frameSeconds;
  if (_accumulatedTime < GameConstants::SecondsPerUpdate) return false;
  Step();
  // Subtracting keeps the excess: a 0.1 s frame steps once and leaves about 0.067 s, so a
  // following 0.01 s frame steps again and leaves about 0.043 s.
  _accumulatedTime -= GameConstants::SecondsPerUpdate;
  return true;
}

bool GameSession::ContinueGameAfterGameOver() {
  // The qualified name reaches the free function, which this member of the same name would
  // otherwise hide.
  return _contexts != nullptr && kolo::ContinueGameAfterGameOver(_contexts->game());
}

}  // namespace kolo
