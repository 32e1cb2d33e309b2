/*
 * Passes sound requests on to the engine's audio, whose address is taken in Awake; until then
 * requests play nothing, though one-shots still raise their event.
 */
#include "presentation/global_audio_source.hpp"

#include "engine/engine.hpp"

namespace kolo {

void GlobalAudioSource::Awake() {
  _audioSource = &engine().audio();
}

void GlobalAudioSource::PlayClip(const engine::AudioClip* clip) {
  if (_audioSource != nullptr) _audioSource->PlayClip(clip);
}

void GlobalAudioSource::PlayClipOneShot(const engine::AudioClip* clip, float volumeScale) {
  if (clip != nullptr) onPlayOneShot.Raise(clip, volumeScale);
  if (_audioSource != nullptr) _audioSource->PlayOneShot(clip, volumeScale);
}

// Lets listeners play a sound without holding the source: the singleton is looked up on each call,
// so no pointer to it can go stale.
void PlayOneShotThroughGlobalSource(const engine::AudioClip* clip, float volumeScale) {
  if (clip == nullptr) return;
  if (GlobalAudioSource* source = GlobalAudioSource::Instance())
    source->PlayClipOneShot(clip, volumeScale);
}

}  // namespace kolo
