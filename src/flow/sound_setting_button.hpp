#pragma once

#include <string_view>

#include "engine/component.hpp"

namespace kolo::engine {
class SceneObject;
}  // namespace kolo::engine

namespace kolo {

class OnPressButton;
class PreferenceStore;

/// The mute switch on the keypad's setting key. The state is read from the store once,
/// before the first frame, and survives restarts as the integer 1 under `MUTE_KEY`.
///
/// Muted: listener volume 0 and the "sound off" icon. Not muted: the stored volume
/// (`SoundController`) and the "sound on" icon.
class SoundSettingButton : public engine::Cloneable<SoundSettingButton> {
 public:
  static constexpr std::string_view MUTE_KEY = "MUTE_KEY";

  SoundSettingButton() = default;
  SoundSettingButton(const SoundSettingButton&) = default;

  /// Scene set-up: the key, the two icons and the store (all must outlive this).
  void Wire(OnPressButton* button, engine::SceneObject* soundOn, engine::SceneObject* soundOff,
            PreferenceStore* store);

  /// Binds the key's click to Switch, reads the mute state and applies it.
  void Start() override;

  void Switch();
  /// Not muted: deletes `MUTE_KEY`, flushes, applies.
  void SoundOn();
  /// Muted: stores 1 under `MUTE_KEY`, flushes, applies.
  void SoundOff();
  bool isMute() const { return _isMute; }

  /// Sets the listener volume and the icons from the state.
  void Apply();

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  bool _isMute = false;
  OnPressButton* _button = nullptr;
  engine::SceneObject* _soundOn = nullptr;
  engine::SceneObject* _soundOff = nullptr;
  PreferenceStore* _store = nullptr;
};

}  // namespace kolo
