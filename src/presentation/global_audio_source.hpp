#pragma once

#include "engine/audio.hpp"
#include "engine/event.hpp"
#include "presentation/singleton.hpp"

namespace kolo {

/// The one way game sounds are played: one replaceable clip, or one-shot clips on top of
/// whatever plays. Silent (and harmless) without an audio device or with a null clip.
class GlobalAudioSource final
    : public engine::Cloneable<GlobalAudioSource, Singleton<GlobalAudioSource>> {
 public:
  static constexpr const char* kTypeName = "GlobalAudioSource";

  GlobalAudioSource() = default;
  GlobalAudioSource(const GlobalAudioSource& other) : Cloneable(other) {}

  /// Makes `clip` the current clip and starts it (one at a time).
  void PlayClip(const engine::AudioClip* clip);
  /// Plays `clip` once on top of whatever plays, scaled by `volumeScale` (0..1).
  void PlayClipOneShot(const engine::AudioClip* clip, float volumeScale);

  void Awake() override;

  /// Raised on every one-shot request with a clip, before it plays (also when silent):
  /// lets a host or a test see what the game asked to hear.
  engine::Event<const engine::AudioClip*, float> onPlayOneShot;

 private:
  engine::Audio* _audioSource = nullptr;
};

/// Plays `clip` once at `volumeScale` through the global audio source; nothing while the
/// application shuts down (the source is gone then) or when `clip` is null.
void PlayOneShotThroughGlobalSource(const engine::AudioClip* clip, float volumeScale);

}  // namespace kolo
