/*
 * Translates keyboard presses into presses of the on-screen phone keys. Wire must run before
 * Start, which reads the phone keys to build the binding table that Update walks each frame.
 * Update handles volume first, then new presses, each offered to Intercept before it reaches a
 * phone key, and last the releases. Presses act once, on the frame the key goes down, while
 * releases are worked out from what is still held.
 */
#include "flow/keyboard_keypad.hpp"

#include <SDL_keyboard.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/keyboard.hpp"
#include "flow/game_controller.hpp"
#include "flow/on_press_button.hpp"
#include "flow/phone_buttons.hpp"
#include "flow/sound_setting_button.hpp"
#include "presentation/sound_controller.hpp"
#include "services/ads_manager.hpp"

namespace kolo {

namespace {

bool IsBack(SDL_Scancode s) {
  return s == SDL_SCANCODE_ESCAPE || s == SDL_SCANCODE_BACKSPACE || s == SDL_SCANCODE_AC_BACK;
}

bool IsEnter(SDL_Scancode s) {
  return s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER;
}

}  // namespace

void KeyboardKeypad::Wire(PhoneButtons* phoneButtons, GameController* controller,
                          SoundSettingButton* sound) {
  _phoneButtons = phoneButtons;
  _controller = controller;
  _sound = sound;
}

void KeyboardKeypad::Start() {
  const PhoneButtons& k = *_phoneButtons;
  // Letters where the keyboard layout puts them; without a layout (no video), where
  // a US keyboard has them.
  auto letter = [](SDL_Keycode key) {
    const SDL_Scancode placed = SDL_GetScancodeFromKey(key);
    // Letter keycodes and letter scancodes both run in alphabetical order, so the distance from A
    // carries over: q is 16 after a, giving SDL_SCANCODE_A + 16, which is Q. This holds for
    // lower-case letter keycodes only.
    return placed != SDL_SCANCODE_UNKNOWN
               ? placed
               : static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - SDLK_a));
  };
  _noKey = letter(SDLK_n);
  // Several scancodes may share one phone key, as Return and keypad Enter do; the release step in
  // Update relies on finding all of them here.
  _bindings = {
      {SDL_SCANCODE_UP, k.upButton},         {SDL_SCANCODE_DOWN, k.downButton},
      {SDL_SCANCODE_LEFT, k.leftButton},     {SDL_SCANCODE_RIGHT, k.rightButton},
      {SDL_SCANCODE_RETURN, k.selectButton}, {SDL_SCANCODE_KP_ENTER, k.selectButton},
      {SDL_SCANCODE_ESCAPE, k.backButton},   {SDL_SCANCODE_BACKSPACE, k.backButton},
      {SDL_SCANCODE_AC_BACK, k.backButton},  {SDL_SCANCODE_SPACE, k.centerButton},
      {letter(SDLK_m), k.settingButton},     {letter(SDLK_q), k.exitButton},
      {SDL_SCANCODE_1, k.number1Button},     {SDL_SCANCODE_2, k.number2Button},
      {SDL_SCANCODE_3, k.number3Button},     {SDL_SCANCODE_4, k.number4Button},
      {SDL_SCANCODE_5, k.number5Button},     {SDL_SCANCODE_6, k.number6Button},
      {SDL_SCANCODE_7, k.number7Button},     {SDL_SCANCODE_8, k.number8Button},
      {SDL_SCANCODE_9, k.number9Button},     {SDL_SCANCODE_0, k.number0Button},
      {SDL_SCANCODE_KP_1, k.number1Button},  {SDL_SCANCODE_KP_2, k.number2Button},
      {SDL_SCANCODE_KP_3, k.number3Button},  {SDL_SCANCODE_KP_4, k.number4Button},
      {SDL_SCANCODE_KP_5, k.number5Button},  {SDL_SCANCODE_KP_6, k.number6Button},
      {SDL_SCANCODE_KP_7, k.number7Button},  {SDL_SCANCODE_KP_8, k.number8Button},
      {SDL_SCANCODE_KP_9, k.number9Button},  {SDL_SCANCODE_KP_0, k.number0Button},
      {SDL_SCANCODE_PERIOD, k.dotButton},    {SDL_SCANCODE_KP_PERIOD, k.dotButton},
  };
  // Phone keys that are not present are dropped, so Update can use binding.key without a null
  // test.
  std::erase_if(_bindings, [](const Binding& b) { return b.key == nullptr; });
}

// Returns true when an overlay has taken the key, and Update then does not press the phone key. It
// also carries out the overlay's action, so it must be called once per press.
bool KeyboardKeypad::Intercept(SDL_Scancode scancode) {
  AdsManager* ads = AdsManager::Existing();
  // The advert is tested first because it covers everything else: it returns true for all keys,
  // though only a back key has an effect.
  if (ads != nullptr && ads->IsShowingAd()) {
    if (IsBack(scancode)) ads->HandleBack();
    return true;
  }
  if (_controller == nullptr) return false;
  // Enter answers yes and the no key answers no. Other keys fall through to the phone keys, and
  // the clear pop-up is not considered while the question is shown.
  if (_controller->ReviveQuestionShown()) {
    if (IsEnter(scancode) || scancode == _noKey) {
      _controller->AnswerReviveQuestion(IsEnter(scancode));
      return true;
    }
  } else if (_controller->ClearPopupShown() && IsEnter(scancode)) {
    _controller->ChangeToMenuScreen();
    return true;
  }
  return false;
}

void KeyboardKeypad::Update(float frameSeconds) {
  static_cast<void>(frameSeconds);
  const engine::Keyboard& keys = engine().keyboard();
  // The volume keys bypass Intercept, so they work under an advert or a pop-up too.
  for (SDL_Scancode s : {SDL_SCANCODE_MINUS, SDL_SCANCODE_KP_MINUS}) {
    if (keys.WasPressed(s)) StepVolume(-1);
  }
  for (SDL_Scancode s : {SDL_SCANCODE_EQUALS, SDL_SCANCODE_KP_PLUS}) {
    if (keys.WasPressed(s)) StepVolume(+1);
  }
  // The no key has no binding of its own, so the loop below would not offer it to Intercept. The
  // result is ignored because there is no phone key to press.
  if (keys.WasPressed(_noKey)) Intercept(_noKey);
  for (const Binding& binding : _bindings) {
    if (keys.WasPressed(binding.scancode) && !Intercept(binding.scancode)) {
      binding.key->KeyboardDown();
    }
  }
  // A key is let go once none of the keyboard keys bound to it is down.
  for (const Binding& binding : _bindings) {
    // With Return and keypad Enter both down, letting go of one keeps the select key held.
    // KeyboardUp is called on every frame in which the key is up, not just on the frame of
    // release.
    const bool anyHeld = std::any_of(_bindings.begin(), _bindings.end(), [&](const Binding& b) {
      return b.key == binding.key && keys.IsHeld(b.scancode);
    });
    if (!anyHeld) binding.key->KeyboardUp();
  }
}

void KeyboardKeypad::StepVolume(int direction) {
  SoundController* controller = SoundController::Instance();
  if (controller == nullptr) return;
  // Rounding to whole tenths keeps float error from building up over many steps: 0.7 becomes 7,
  // one step up makes 8, stored as 0.8. At full volume 10 + 1 is clamped back to 10.
  const float tenths = std::round(controller->Volume() * 10.0f) + static_cast<float>(direction);
  controller->Volume(std::clamp(tenths, 0.0f, 10.0f) / 10.0f);
  // Storing the volume sets the listener's: a muted game must stay silent.
  if (_sound != nullptr) _sound->Apply();
}

}  // namespace kolo
