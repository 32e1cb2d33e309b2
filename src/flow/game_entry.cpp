#include "flow/game_entry.hpp"

#include <utility>

#include "engine/scene_object.hpp"
#include "flow/input_controller.hpp"

namespace kolo {

namespace {
constexpr float kStartDelaySeconds = 1.0f;
}  // namespace

GameEntry::GameEntry(const GameEntry& other)
    : Cloneable(other),
      _inputController(other._inputController),
      _viewServices(other._viewServices) {}

void GameEntry::Wire(InputController* inputController, ViewServiceFactory viewServices) {
  _inputController = inputController;
  _viewServices = std::move(viewServices);
}

void GameEntry::StartGame(std::shared_ptr<LevelData> levelData,
                          std::shared_ptr<KoloSaveData> saveData) {
  if (!_session) {
    // Without a wired controller the entry reads a latch of its own that nothing sets.
    static InputLatch unwired;
    InputLatch& latch = _inputController != nullptr ? _inputController->latch() : unwired;
    _session = _viewServices ? std::make_unique<GameSession>(latch, _viewServices)
                             : std::make_unique<GameSession>(latch);
  }
  // Arrows used in the menu were latched there too: a new game must not take them as its
  // first moves.
  if (_inputController != nullptr) _inputController->CleanUp();
  // The old records stay alive until the session has replaced the old tree, which still
  // refers to them.
  std::shared_ptr<LevelData> oldLevel = std::exchange(_levelData, std::move(levelData));
  std::shared_ptr<KoloSaveData> oldSave = std::exchange(_saveData, std::move(saveData));
  _session->StartGame(_levelData.get(), _saveData.get());
  object().StopAllRoutines();
  object().StartRoutine(DelayForRunningState());
}

void GameEntry::DestroyCurrentGame() {
  if (_session) _session->DestroyCurrentGame();
}

bool GameEntry::ContinueGameAfterGameOver() {
  return _session && _session->ContinueGameAfterGameOver();
}

Contexts* GameEntry::contexts() const {
  return _session ? _session->contexts() : nullptr;
}

bool GameEntry::Running() const {
  return _session && _session->Running();
}

float GameEntry::accumulatedTime() const {
  return _session ? _session->accumulatedTime() : 0.0f;
}

engine::Routine GameEntry::DelayForRunningState() {
  co_await engine::WaitSeconds{kStartDelaySeconds};
  if (_session) _session->Running(true);
}

void GameEntry::Update(float frameSeconds) {
  if (!_session || _paused) return;
  if (_session->Tick(frameSeconds)) ++_stepCount;
}

void GameEntry::OnDestroy() {
  // The tear-down phase only (the session's destructor); the context is not reset.
  _session.reset();
}

}  // namespace kolo
