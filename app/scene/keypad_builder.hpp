#pragma once

#include "ui_builder.hpp"

namespace kolo {
class OnPressButton;
class PhoneButtons;
class PreferenceStore;
class SoundSettingButton;
}  // namespace kolo

namespace kolo::app {

/// The handset's 21 keys in one element under `handset`, three a row: the soft keys and arrows
/// (select, up, back / left, centre, right / setting, down, exit), then the number
/// keys 1-9, dot, 0 and sharp. Function keys are light with a glyph and a caption on a
/// dark strip; number keys are dark with the digit as caption. Each key looks pressed
/// while held and dims while disabled. The setting key carries the mute switch, whose
/// icons show the sound state.
struct Keypad {
  /// The element holding the 21 keys (where the layout places the keypad).
  engine::SceneObject* keys = nullptr;
  PhoneButtons* phoneButtons = nullptr;
  SoundSettingButton* soundSetting = nullptr;
};

Keypad BuildKeypad(const UiBuilder& ui, engine::SceneObject& handset, PreferenceStore& store);

}  // namespace kolo::app
