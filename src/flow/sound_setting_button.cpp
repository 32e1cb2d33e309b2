/*
 * Keeps a mute flag in step with the store, the listener volume and two icons. A click flips it
 * through SoundOn or SoundOff, which write and flush before calling Apply; Start loads the flag
 * and applies it without writing. Wire must run before Start, which uses the key and store it
 * sets.
 */
#include "flow/sound_setting_button.hpp"

#include "engine/audio.hpp"
#include "engine/clone_map.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "flow/on_press_button.hpp"
#include "presentation/sound_controller.hpp"
#include "store/preference_store.hpp"

namespace kolo {

void SoundSettingButton::Wire(OnPressButton* button, engine::SceneObject* soundOn,
                              engine::SceneObject* soundOff, PreferenceStore* store) {
  _button = button;
  _soundOn = soundOn;
  _soundOff = soundOff;
  _store = store;
}

void SoundSettingButton::Start() {
  if (_button != nullptr) _button->onClick.Add([this] { Switch(); });
  // An absent key reads as 0, so sound is on by default; this is why SoundOn can delete the key
  // instead of storing 0.
  _isMute = _store != nullptr && _store->GetInt(MUTE_KEY, 0) > 0;
  Apply();
}

void SoundSettingButton::Switch() {
  if (_isMute) {
    SoundOn();
  } else {
    SoundOff();
  }
}

void SoundSettingButton::SoundOn() {
  _isMute = false;
  if (_store != nullptr) {
    _store->DeleteKey(MUTE_KEY);
    _store->Flush();
  }
  Apply();
}

void SoundSettingButton::SoundOff() {
  _isMute = true;
  if (_store != nullptr) {
    _store->SetInt(MUTE_KEY, 1);
    _store->Flush();
  }
  Apply();
}

void SoundSettingButton::Apply() {
  // Unmuting brings back the volume the player chose with the volume keys rather than
  // full volume, so the two settings never disagree.
  float volume = 0.0f;
  if (!_isMute) {
    SoundController* controller = SoundController::Instance();
    volume = controller != nullptr ? controller->Volume() : 1.0f;
  }
  engine().audio().listenerVolume(volume);
  if (_soundOn != nullptr) _soundOn->SetActive(!_isMute);
  if (_soundOff != nullptr) _soundOff->SetActive(_isMute);
}

void SoundSettingButton::RemapReferences(const engine::CloneMap& map) {
  // The store is not mapped, so a copy keeps using the same one.
  map.Remap(_button);
  map.Remap(_soundOn);
  map.Remap(_soundOff);
}

}  // namespace kolo
