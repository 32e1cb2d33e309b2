#pragma once

#include <functional>
#include <memory>

#include "session/input_latch.hpp"
#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/services.hpp"

namespace kolo {

/// One running game without any window: the context holder, the services and the system
/// tree, driven one fixed step at a time. The game, kolo-sim, the tests and the benchmarks
/// all run the rules through this class.
///
/// Not copyable. Everything runs on one thread.
class GameSession {
 public:
  /// `input` is read and cleared at every step; `viewService` (may be nullptr: no views)
  /// makes the views of new entities. Neither is owned; both must outlive the session.
  explicit GameSession(InputLatch& input, IViewService* viewService = nullptr);
  /// Makes a view service for every game: the session owns what `viewServiceFactory`
  /// makes. At every StartGame, once the previous game's entities (and so their views)
  /// are gone, the previous service is dropped and a new one made, so each game starts
  /// with a fresh view container. A factory that returns nullptr gives a game without
  /// views. Without a factory nothing changes (kolo-sim).
  using ViewServiceFactory = std::function<std::unique_ptr<IViewService>()>;
  GameSession(InputLatch& input, ViewServiceFactory viewServiceFactory);
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;
  /// Runs the tear-down phase of the running game, if any; the context is not reset,
  /// except with a view-service factory, where every entity is destroyed first (as in
  /// DestroyCurrentGame) so their views let go of them.
  ~GameSession();

  /// Tears down any running game, then builds a new holder, services and system tree for
  /// `levelData` (and `saveData`, nullptr for none) and runs the initial pass: initialise,
  /// one execute, one cleanup, reading no input. Neither record is owned; both must stay
  /// alive (and `levelData->MoveSpikes` unresized) while the game runs. Leaves Running
  /// false: the host decides when steps start.
  void StartGame(LevelData* levelData, KoloSaveData* saveData);

  /// Running false; reactive systems deactivated and the tear-down phase run; every entity
  /// destroyed. The tree and holder stay until the next StartGame.
  void DestroyCurrentGame();

  /// One fixed step: the latched input copied into the context (and the latch cleared),
  /// then one execute and one cleanup of the whole tree. Requires a started game.
  void Step();

  /// The per-frame part of the fixed-step loop: nothing while not Running; else adds
  /// `frameSeconds` to the accumulator and, when a step's worth (0.033333335 s) has
  /// gathered, runs one step and subtracts it. At most one step per call; the remainder
  /// is kept without a cap and survives StartGame. Returns whether a step ran.
  bool Tick(float frameSeconds);

  bool Running() const { return _running; }
  void Running(bool value) { _running = value; }
  float accumulatedTime() const { return _accumulatedTime; }

  /// nullptr before the first StartGame.
  Contexts* contexts() const { return _contexts.get(); }
  KoloSaveData* SaveData() const { return _saveData; }

  /// Revives the ball after a game over: false without a ball; otherwise GameOver taken
  /// away, three lives, the countdown at 0, so the next step revives it.
  bool ContinueGameAfterGameOver();

 private:
  void GetInput();

  InputLatch& _input;
  IViewService* _viewService;
  ViewServiceFactory _viewServiceFactory;
  KoloSaveData* _saveData = nullptr;
  bool _running = false;
  float _accumulatedTime = 0.0f;

  // Declared in this order so the tree (which refers to the context's groups and to the
  // services) is destroyed first.
  std::unique_ptr<Contexts> _contexts;
  std::unique_ptr<GameConfigs> _configs;
  std::unique_ptr<kolo::ConfigService> _configService;
  std::unique_ptr<ServiceProvider> _serviceProvider;
  std::unique_ptr<ecs::Systems> _systems;
  // Last, so it is dropped before the holder whose entities its views follow.
  std::unique_ptr<IViewService> _ownedViewService;
};

}  // namespace kolo
