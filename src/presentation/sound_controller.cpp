#include "presentation/sound_controller.hpp"

#include "engine/audio.hpp"
#include "engine/engine.hpp"
#include "store/preference_store.hpp"

namespace kolo {

float SoundController::Volume() const {
  return _store != nullptr ? _store->GetFloat(VOLUME_KEY, 1.0f) : 1.0f;
}

void SoundController::Volume(float value) {
  if (_store != nullptr) {
    _store->SetFloat(VOLUME_KEY, value);
    _store->Flush();
  }
  // The stored value, as read back: a refused write (not finite) leaves the old one.
  engine().audio().listenerVolume(_store != nullptr ? Volume() : value);
}

void SoundController::Init() {
  engine().audio().listenerVolume(Volume());
}

}  // namespace kolo
