#pragma once

#include "engine/audio.hpp"
#include "engine/component.hpp"

namespace kolo::engine {
class Button;
}

namespace kolo {

/// The click sound of a plain button: on a pointer click, plays its clip through the
/// global audio source at `volume` (with usingGlobalAudioSource), or at full volume at the
/// main camera's position. Silent without a clip or on a disabled button.
class ButtonSound final : public engine::Cloneable<ButtonSound> {
 public:
  ButtonSound() = default;
  ButtonSound(const ButtonSound& other)
      : Cloneable(other),
        _usingGlobalAudioSource(other._usingGlobalAudioSource),
        _clip(other._clip),
        _volume(other._volume) {}

  void usingGlobalAudioSource(bool value) { _usingGlobalAudioSource = value; }
  void clip(const engine::AudioClip* value) { _clip = value; }
  void volume(float value) { _volume = value; }
  float volume() const { return _volume; }

  /// Finds the button on the same object and follows its pointer clicks.
  void Awake() override;
  /// What a pointer click does (public so a caller without a Button can click it).
  void OnPointerClick();

 private:
  bool _usingGlobalAudioSource = false;
  const engine::AudioClip* _clip = nullptr;
  float _volume = 0.5f;
  engine::Button* _button = nullptr;
};

}  // namespace kolo
