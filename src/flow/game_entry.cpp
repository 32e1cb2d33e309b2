#include "flow/game_entry.hpp"

#include "engine/engine.hpp"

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
  gameStarting.Raise(*_levelData, _saveData.get());
  _session->StartGame(_levelData.get(), _saveData.get());
  object().StopAllRoutines();
  object().StartRoutine(DelayForRunningState());
}

void GameEntry::DestroyCurrentGame() {
  if (_session) _session->DestroyCurrentGame();
}

bool GameEntry::ContinueGameAfterGameOver() {
  if (!_session || !_session->ContinueGameAfterGameOver()) return false;
  revived.Raise();
  return true;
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
  // The window without focus pauses the level as the menu does: no step, and no time
  // gathered to be caught up later.
  if (!_session || _paused || engine().paused()) return;
  InputLatch* latch = _inputController != nullptr ? &_inputController->latch() : nullptr;
  if (_inputSource && latch != nullptr) {
    latch->CleanUp();
    _inputSource(*latch);
  }
  // The step clears the latch: what it read is kept for those told of the step.
  const InputLatch read = latch != nullptr ? *latch : InputLatch{};
  if (_session->Tick(frameSeconds)) {
    ++_stepCount;
    stepped.Raise(read);
  }
}

void GameEntry::OnDestroy() {
  // The tear-down phase only (the session's destructor); the context is not reset.
  _session.reset();
}

}  // namespace kolo
