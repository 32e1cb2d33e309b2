#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/input_actions.hpp"

namespace kolo {

class GameController;
class OnPressButton;
class PhoneButtons;
class SoundSettingButton;

/// The player's actions (keyboard keys, their bindings and pads, as the engine maps them)
/// played on the handset's keypad, so the on-screen keys are never needed: each action
/// of a key of the keypad clicks that key when it is pressed (nothing while the key is
/// disabled) and holds it while held. The volume actions lower and raise the stored
/// volume in tenths.
///
/// What covers the screen comes first: an advertising card takes back (a rewarded card
/// is skipped) and swallows the other actions; the revive question takes select (watch)
/// and no; the clear pop-up takes select (to the menu).
///
/// Must be made before the keys, so that its Update runs before theirs in each frame.
class KeyboardKeypad : public engine::Cloneable<KeyboardKeypad> {
 public:
  static constexpr float kVolumeStep = 0.1f;

  KeyboardKeypad() = default;
  KeyboardKeypad(const KeyboardKeypad&) = default;

  /// Scene set-up; every reference must outlive this component (`sound` may be null).
  void Wire(PhoneButtons* phoneButtons, GameController* controller, SoundSettingButton* sound);

  /// Builds the table of the keypad's keys and their actions.
  void Start() override;
  void Update(float frameSeconds) override;

  /// One volume step up (+1) or down (-1), kept within 0..1 in tenths; a muted game
  /// stays silent until unmuted, when the new volume is heard.
  void StepVolume(int direction);

 private:
  struct Binding {
    engine::Action action;
    OnPressButton* key;
  };

  /// An action was pressed; false when something on screen took it.
  bool Intercept(engine::Action action);

  PhoneButtons* _phoneButtons = nullptr;
  GameController* _controller = nullptr;
  SoundSettingButton* _sound = nullptr;
  std::vector<Binding> _bindings;
};

}  // namespace kolo
