/*
 * Shows a running level, connects the keypad to it and times the moves between levels and menu.
 * Wire must come first, since Enter and the key handlers use its pointers. Enter shows the view,
 * binds the keys and lifts the pause, and Exit undoes this in reverse order. Delayed loads and
 * returns to the menu run as routines that carry the value of _loads from when they were asked
 * for, and give up if it has changed once the wait ends.
 */
#include "flow/game_screen.hpp"

#include <utility>

#include "engine/clone_map.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "flow/game_controller.hpp"
#include "flow/game_entry.hpp"
#include "flow/input_controller.hpp"
#include "flow/on_press_button.hpp"
#include "flow/phone_buttons.hpp"
#include "presentation/tile_canvas.hpp"

namespace kolo {

void GameScreen::Wire(PhoneButtons* phoneButtons, engine::SceneObject* gameView,
                      InputController* inputController, GameController* controller,
                      GameEntry* entry, TileCanvas* tileCanvas) {
  _phoneButtons = phoneButtons;
  _gameView = gameView;
  _inputController = inputController;
  _controller = controller;
  _entry = entry;
  _tileCanvas = tileCanvas;
}

void GameScreen::Enter() {
  PhoneButtons& keys = *_phoneButtons;
  // Comes before the binding below, so that the keys start from a reset state and not with the
  // previous screen's handlers.
  keys.Reset();
  if (_gameView != nullptr) _gameView->SetActive(true);
  for (OnPressButton* key :
       {keys.settingButton, keys.backButton, keys.upButton, keys.downButton, keys.leftButton,
        keys.rightButton, keys.number2Button, keys.number4Button, keys.number6Button}) {
    if (key != nullptr) key->Interatable(true);
  }
  // Takes the event as a pointer to member, so one helper serves both clicks and presses, and
  // skips a key the scene does not have.
  auto bind = [](OnPressButton* key, engine::Event<> OnPressButton::*event,
                 engine::Event<>::Handler handler) {
    if (key != nullptr) (key->*event).Add(std::move(handler));
  };
  constexpr auto click = &OnPressButton::onClick;
  constexpr auto press = &OnPressButton::onPress;
  bind(keys.exitButton, click, [this] { HandleQuit(); });
  bind(keys.backButton, click, [this] { HandleBack(); });
  bind(keys.upButton, press, [this] { HandleMoveUpInput(); });
  bind(keys.number2Button, press, [this] { HandleMoveUpInput(); });
  bind(keys.downButton, press, [this] { HandleMoveDownInput(); });
  bind(keys.leftButton, press, [this] { HandleMoveLeftInput(); });
  bind(keys.number4Button, press, [this] { HandleMoveLeftInput(); });
  bind(keys.rightButton, press, [this] { HandleMoveRightInput(); });
  bind(keys.number6Button, press, [this] { HandleMoveRightInput(); });
  // Comes last, so the level starts running again only once its view and keys are ready.
  if (_entry != nullptr) _entry->Paused(false);
}

void GameScreen::Exit() {
  if (_entry != nullptr) _entry->Paused(true);
  _phoneButtons->Reset();
  if (_gameView != nullptr) _gameView->SetActive(false);
}

void GameScreen::LoadLevel(std::shared_ptr<LevelData> levelData,
                           std::shared_ptr<KoloSaveData> saveData, float delay) {
  // The count goes up before the routine starts, so an older one sees the change. With a delayed
  // load holding 1, picking another level makes _loads 2; the first wakes, finds 1 != 2 and ends
  // without touching the new level.
  object().StartRoutine(DoLoadLevel(std::move(levelData), std::move(saveData), delay, ++_loads));
}

engine::Routine GameScreen::DoLoadLevel(std::shared_ptr<LevelData> levelData,
                                        std::shared_ptr<KoloSaveData> saveData, float delay,
                                        std::uint64_t load) {
  if (delay > 0.0f) co_await engine::WaitSeconds{delay};
  if (load != _loads) co_return;
  LoadLevel(std::move(levelData), std::move(saveData));
}

void GameScreen::LoadLevel(std::shared_ptr<LevelData> levelData,
                           std::shared_ptr<KoloSaveData> saveData) {
  // The map is drawn first because the next line moves levelData away, leaving the pointer null.
  if (_tileCanvas != nullptr) _tileCanvas->LoadMap(*levelData);
  if (_entry != nullptr) _entry->StartGame(std::move(levelData), std::move(saveData));
  if (_controller != nullptr) _controller->OnGameStarted();
}

void GameScreen::BackToMenu(float delay) {
  // Passes _loads without raising it: a return to the menu can be cancelled by a later load but
  // cancels none itself.
  object().StartRoutine(DoBackToMenu(delay, _loads));
}

engine::Routine GameScreen::DoBackToMenu(float delay, std::uint64_t load) {
  if (delay > 0.0f) co_await engine::WaitSeconds{delay};
  if (load != _loads) co_return;
  // The player may have gone back to the menu meanwhile: entering it again would close
  // the panel they opened and move the highlight.
  if (_controller->currentScreen() == this) _controller->ChangeToMenuScreen();
}

void GameScreen::HandleBack() {
  // Saved while the level is still the current screen, before the change to the menu runs Exit.
  _controller->SaveGame();
  _controller->ChangeToMenuScreen();
}

void GameScreen::HandleQuit() {
  engine().Quit();
}

void GameScreen::HandleMoveUpInput() {
  _inputController->SetMoveUpInput();
}

void GameScreen::HandleMoveDownInput() {
  _inputController->SetMoveDownInput();
}

void GameScreen::HandleMoveLeftInput() {
  _inputController->SetMoveLeftInput();
}

void GameScreen::HandleMoveRightInput() {
  _inputController->SetMoveRightInput();
}

void GameScreen::OnApplicationPause(bool paused) {
  if (paused && _controller != nullptr) _controller->SaveGame();
}

void GameScreen::OnApplicationQuit() {
  if (_controller != nullptr) _controller->SaveOnQuit();
}

void GameScreen::RemapReferences(const engine::CloneMap& map) {
  // A clone begins with the original's pointers, as the copy constructor is defaulted. A new
  // reference member needs a line here too.
  map.Remap(_phoneButtons);
  map.Remap(_gameView);
  map.Remap(_inputController);
  map.Remap(_controller);
  map.Remap(_entry);
  map.Remap(_tileCanvas);
}

}  // namespace kolo
