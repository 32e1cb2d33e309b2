#pragma once

#include "presentation/singleton.hpp"

namespace kolo {

class PreferenceStore;

/// The stored master volume. Reads and writes "Volume" in the preference store it was
/// given (see `store`); without one it reads 1.0 and a write only sets the listener volume.
class SoundController final
    : public engine::Cloneable<SoundController, Singleton<SoundController>> {
 public:
  static constexpr const char* kTypeName = "SoundController";
  static constexpr const char* VOLUME_KEY = "Volume";

  SoundController() = default;
  SoundController(const SoundController& other) : Cloneable(other), _store(other._store) {}

  /// The store that holds the volume; not owned, must outlive this component.
  void store(PreferenceStore* value) { _store = value; }

  /// The float stored under "Volume", 1.0 when absent (or stored as another type).
  float Volume() const;
  /// Stores the value, flushes the store and sets the global listener volume to it.
  void Volume(float value);
  /// Sets the global listener volume to Volume().
  void Init();

 private:
  PreferenceStore* _store = nullptr;
};

}  // namespace kolo
