#pragma once

#include <SDL_scancode.h>

#include <vector>

#include "engine/component.hpp"

namespace kolo {

class GameController;
class OnPressButton;
class PhoneButtons;
class SoundSettingButton;

/// The keyboard as the handset's keypad, so the on-screen keys are never needed: the
/// arrows press the arrow keys, Enter the select key, Escape and Backspace the back key,
/// the digits the number keys, M the setting key and Q the exit key. A keyboard key
/// clicks its key when it goes down (nothing while the key is disabled) and holds it
/// while down. `-` and `=` lower and raise the stored volume in tenths.
///
/// What covers the screen comes first: an advertising card takes the back key (a
/// rewarded card is skipped) and swallows the other keys; the revive question takes
/// Enter (watch) and N (no); the clear pop-up takes Enter (to the menu).
///
/// Must be made before the keys, so that its Update runs before theirs in each frame.
class KeyboardKeypad : public engine::Cloneable<KeyboardKeypad> {
 public:
  static constexpr float kVolumeStep = 0.1f;

  KeyboardKeypad() = default;
  KeyboardKeypad(const KeyboardKeypad&) = default;

  /// Scene set-up; every reference must outlive this component (`sound` may be null).
  void Wire(PhoneButtons* phoneButtons, GameController* controller, SoundSettingButton* sound);

  /// Builds the key table (letter keys where the keyboard layout puts them).
  void Start() override;
  void Update(float frameSeconds) override;

  /// One volume step up (+1) or down (-1), kept within 0..1 in tenths; a muted game
  /// stays silent until unmuted, when the new volume is heard.
  void StepVolume(int direction);

 private:
  struct Binding {
    SDL_Scancode scancode;
    OnPressButton* key;
  };

  /// A key went down; false when something on screen took it.
  bool Intercept(SDL_Scancode scancode);

  PhoneButtons* _phoneButtons = nullptr;
  GameController* _controller = nullptr;
  SoundSettingButton* _sound = nullptr;
  std::vector<Binding> _bindings;
  SDL_Scancode _noKey = SDL_SCANCODE_N;
};

}  // namespace kolo
