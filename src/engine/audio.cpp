/*
 * Loads WAV files as clips and plays them on mixer channels, or does nothing when no device is
 * open. The constructor settles the mode once, and `_open` then gates the mixer calls of the other
 * Audio methods. The three public play methods all end in PlayOn, which starts a channel before
 * setting its volume. A clip frees its own chunk through the mixer library.
 */
#include "engine/audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/log.hpp"
#include "engine/mixer_library.hpp"
#include "store/line_text.hpp"
#include "store/regular_file.hpp"

namespace kolo::engine {

namespace {

// Only called with a chunk, which only an open mixer makes.
const MixerLibrary& Opened() {
  std::string unused;
  return *Mixer(unused);
}

}  // namespace

AudioClip::~AudioClip() {
  if (_chunk != nullptr) Opened().FreeChunk(_chunk);
}

Audio::Audio(bool wanted) {
  if (!wanted) return;
  std::string error;
  const MixerLibrary* mixer = Mixer(error);
  if (mixer == nullptr) {
    Log::Write("Audio: no SDL_mixer (" + QuoteForLine(error, 200) + "), running silent");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write(std::string("Audio: no audio device (") + SDL_GetError() + "), running silent");
    return;
  }
  if (mixer->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Write(std::string("Audio: no audio device (") + SDL_GetError() + "), running silent");
    // The destructor returns early while `_open` is false, so the subsystem started above is
    // released here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  mixer->AllocateChannels(kChannels);
  // Keeps channel 0 out of the search that channel -1 asks for, so one-shots never take PlayClip's
  // channel.
  mixer->ReserveChannels(1);
  _mixer = mixer;
  _open = true;
}

Audio::~Audio() {
  if (!_open) return;
  _mixer->HaltChannel(-1);
  _mixer->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioClip> Audio::LoadClip(const std::filesystem::path& file) const {
  // Read once through the checked reader; both decoders then work on the bytes, so a
  // file swapped meanwhile cannot reach them.
  const FileText read = ReadRegularFile(file, kMaxClipBytes);
  if (read.status != FileText::Status::Read) {
    if (read.status == FileText::Status::Failed) {
      Log::Write("Audio: cannot read " + QuoteForLine(file.string(), kMaxQuotedPathBytes) + ": " +
                 read.error);
    }
    return nullptr;
  }
  SDL_AudioSpec wavFormat;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // Read it even when open: the length is wanted, and a broken file is found the same
  // way in both modes.
  if (SDL_LoadWAV_RW(SDL_RWFromConstMem(read.text.data(), static_cast<int>(read.text.size())), 1,
                     &wavFormat, &buffer, &length) == nullptr) {
    return nullptr;
  }
  // A 16-bit stereo file has 2 * 2 = 4 bytes a frame, so 176400 bytes at 44100 Hz last 1 second;
  // the max keeps a zero channel count out of the divisor.
  const int bytesPerFrame =
      (SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * std::max<int>(wavFormat.channels, 1);
  const double seconds =
      wavFormat.freq > 0 ? static_cast<double>(length) / bytesPerFrame / wavFormat.freq : 0.0;
  // These samples served only to measure the length; the mixer decodes the bytes again below.
  SDL_FreeWAV(buffer);
  Mix_Chunk* chunk = nullptr;
  if (_open) {
    chunk = _mixer->LoadWAV_RW(
        SDL_RWFromConstMem(read.text.data(), static_cast<int>(read.text.size())), 1);
    if (chunk == nullptr) return nullptr;
  }
  return std::make_unique<AudioClip>(chunk, seconds);
}

int Audio::PlayOn(int channel, const AudioClip* clip, float volume) {
  if (!_open || clip == nullptr || clip->chunk() == nullptr) return -1;
  const int played = _mixer->PlayChannel(channel, clip->chunk(), 0);
  if (played < 0) return -1;
  // Set on each play because a channel keeps the volume of its last sound. Adding 0.5 rounds: 0.7
  // * 128 = 89.6 becomes 90.
  _mixer->Volume(played, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
  return played;
}

int Audio::PlayOneShot(const AudioClip* clip, float volumeScale) {
  return PlayOn(-1, clip, volumeScale);
}

int Audio::PlayClip(const AudioClip* clip) {
  // Halting comes before the null check in PlayOn, so a null clip just stops the current one.
  if (_open) _mixer->HaltChannel(kClipChannel);
  return PlayOn(kClipChannel, clip, 1.0f);
}

int Audio::PlayClipAtPoint(const AudioClip* clip, Vec2 point, float volume) {
  static_cast<void>(point);
  return PlayOn(-1, clip, volume);
}

void Audio::listenerVolume(float value) {
  _listenerVolume = std::clamp(value, 0.0f, 1.0f);
  if (_open) _mixer->MasterVolume(static_cast<int>(_listenerVolume * MIX_MAX_VOLUME + 0.5f));
}

int Audio::playingCount() const {
  return _open ? _mixer->Playing(-1) : 0;
}

}  // namespace kolo::engine
