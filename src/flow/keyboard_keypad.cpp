/*
 * Plays engine actions on the on-screen keypad. Start pairs actions with keys; each Update then
 * handles volume, offers every pressed action to Intercept, and passes on to its key what
 * Intercept leaves. Start reads the keypad given to Wire, so Wire must run before it.
 */
#include "flow/keyboard_keypad.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/input_actions.hpp"
#include "flow/game_controller.hpp"
#include "flow/on_press_button.hpp"
#include "flow/phone_buttons.hpp"
#include "flow/sound_setting_button.hpp"
#include "presentation/sound_controller.hpp"
#include "services/ads_manager.hpp"

namespace kolo {

void KeyboardKeypad::Wire(PhoneButtons* phoneButtons, GameController* controller,
                          SoundSettingButton* sound) {
  _phoneButtons = phoneButtons;
  _controller = controller;
  _sound = sound;
}

void KeyboardKeypad::Start() {
  using engine::Action;
  const PhoneButtons& k = *_phoneButtons;
  _bindings = {
      {Action::Up, k.upButton},           {Action::Down, k.downButton},
      {Action::Left, k.leftButton},       {Action::Right, k.rightButton},
      {Action::Select, k.selectButton},   {Action::Back, k.backButton},
      {Action::Center, k.centerButton},   {Action::Setting, k.settingButton},
      {Action::Exit, k.exitButton},       {Action::Number1, k.number1Button},
      {Action::Number2, k.number2Button}, {Action::Number3, k.number3Button},
      {Action::Number4, k.number4Button}, {Action::Number5, k.number5Button},
      {Action::Number6, k.number6Button}, {Action::Number7, k.number7Button},
      {Action::Number8, k.number8Button}, {Action::Number9, k.number9Button},
      {Action::Number0, k.number0Button}, {Action::Dot, k.dotButton},
  };
  // Keys the scene lacks are dropped once here, so the loops in Update can use binding.key without
  // a null check.
  std::erase_if(_bindings, [](const Binding& b) { return b.key == nullptr; });
}

// Returns true when the action was used up and must not reach its key. The order sets the
// priority: ad, revive question, clear pop-up. Under the last two, actions they do not use still
// go through to the keypad.
bool KeyboardKeypad::Intercept(engine::Action action) {
  using engine::Action;
  AdsManager* ads = AdsManager::Existing();
  if (ads != nullptr && ads->IsShowingAd()) {
    if (action == Action::Back) ads->HandleBack();
    return true;
  }
  if (_controller == nullptr) return false;
  if (_controller->ReviveQuestionShown()) {
    if (action == Action::Select || action == Action::No) {
      _controller->AnswerReviveQuestion(action == Action::Select);
      return true;
    }
  } else if (_controller->ClearPopupShown() && action == Action::Select) {
    _controller->ChangeToMenuScreen();
    return true;
  }
  return false;
}

void KeyboardKeypad::Update(float frameSeconds) {
  static_cast<void>(frameSeconds);
  using engine::Action;
  const engine::Actions& actions = engine().actions();
  if (actions.WasPressed(Action::VolumeDown)) StepVolume(-1);
  if (actions.WasPressed(Action::VolumeUp)) StepVolume(+1);
  // No has no key in the table, so it is offered here by itself and the result is not needed.
  if (actions.WasPressed(Action::No)) Intercept(Action::No);
  for (const Binding& binding : _bindings) {
    if (actions.WasPressed(binding.action) && !Intercept(binding.action)) {
      binding.key->KeyboardDown();
    }
  }
  // A key is let go once its action is no longer held.
  for (const Binding& binding : _bindings) {
    // Runs for intercepted actions as well, and again in each frame a key is not held. A press and
    // release within one frame gives down, then up.
    if (!actions.IsHeld(binding.action)) binding.key->KeyboardUp();
  }
}

void KeyboardKeypad::StepVolume(int direction) {
  SoundController* controller = SoundController::Instance();
  if (controller == nullptr) return;
  // Counting in whole tenths keeps float error from building up: 0.7 lowered is 7 - 1 = 6, stored
  // as 0.6, while 1.0 raised gives 11 and is clamped back to 10.
  const float tenths = std::round(controller->Volume() * 10.0f) + static_cast<float>(direction);
  controller->Volume(std::clamp(tenths, 0.0f, 10.0f) / 10.0f);
  // Storing the volume sets the listener's: a muted game must stay silent.
  if (_sound != nullptr) _sound->Apply();
}

}  // namespace kolo
