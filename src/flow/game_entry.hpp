#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "level/level_data.hpp"
#include "level/saved_game/save_data.hpp"
#include "session/game_session.hpp"

namespace kolo {

class Contexts;
class InputController;

/// The scene component that owns one game at a time: it starts a level over the shared
/// `GameSession` (the same rules path as kolo-sim and the tests), waits one second, then
/// drives the session's fixed step (30 a second, at most one a frame) from its per-frame
/// callback, taking the input latch of its `InputController`.
///
/// While paused (the menu is shown) no step runs and the step accumulator is left alone,
/// as when not running: time spent in the menu never turns into catch-up steps later. The
/// same holds while the application is paused (its window lost focus or was minimised).
class GameEntry : public engine::Cloneable<GameEntry> {
 public:
  /// Makes the view service of a starting game; called once per StartGame, after the
  /// previous game's views are gone. Empty: the game runs without views.
  using ViewServiceFactory = GameSession::ViewServiceFactory;

  GameEntry() = default;
  /// Scene components are made by scene set-up, never copied from a template with a
  /// game running: the copy starts idle.
  GameEntry(const GameEntry& other);

  /// Scene set-up: the latch that the game's steps read (must outlive this) and how a
  /// game gets its views.
  void Wire(InputController* inputController, ViewServiceFactory viewServices);

  /// Tears down any running game, clears the input latch (arrows pressed in the menu
  /// are no moves of the new game), then starts `levelData` (with `saveData`, may be
  /// null) and runs its initial pass; steps begin one second later. Both records are kept
  /// alive by this entry until the next StartGame. A second call within the second
  /// restarts the wait.
  void StartGame(std::shared_ptr<LevelData> levelData, std::shared_ptr<KoloSaveData> saveData);
  /// Stops and tears down the running game (entities and their views go).
  void DestroyCurrentGame();
  /// The revive: false (and nothing changes) without a ball; see GameSession.
  bool ContinueGameAfterGameOver();

  /// The running game's holder, null before the first StartGame.
  Contexts* contexts() const;
  /// The saved-game record the running game was started with, or null.
  const KoloSaveData* SaveData() const { return _saveData.get(); }
  /// Steps run only while true: from one second after StartGame until the next one.
  bool Running() const;
  /// Paused: no step runs and the accumulator is untouched, whatever Running says.
  bool Paused() const { return _paused; }
  void Paused(bool value) { _paused = value; }
  /// Fixed steps run since the entry was made.
  std::uint64_t stepCount() const { return _stepCount; }
  float accumulatedTime() const;

  /// Raised by StartGame before the new game's initial pass, with the records it starts
  /// from (what a recording of the run needs to start it again).
  engine::Event<const LevelData&, const KoloSaveData*> gameStarting;
  /// Raised after each fixed step with the input that step read.
  engine::Event<const InputLatch&> stepped;
  /// Raised after a revive that took effect, before the next step.
  engine::Event<> revived;

  /// Where the steps' input comes from instead of the keys (a replay): called each frame
  /// with the cleared latch just before the fixed step may run. Empty: the keys.
  using InputSource = std::function<void(InputLatch&)>;
  void inputSource(InputSource source) { _inputSource = std::move(source); }

  void Update(float frameSeconds) override;
  void OnDestroy() override;

 private:
  engine::Routine DelayForRunningState();

  InputController* _inputController = nullptr;
  ViewServiceFactory _viewServices;
  InputSource _inputSource;
  std::shared_ptr<LevelData> _levelData;
  std::shared_ptr<KoloSaveData> _saveData;
  // Declared after the records the running game refers to, so it goes first.
  std::unique_ptr<GameSession> _session;
  bool _paused = false;
  std::uint64_t _stepCount = 0;
};

}  // namespace kolo
