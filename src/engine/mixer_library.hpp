#pragma once

#include <SDL_mixer.h>

#include <string>

namespace kolo::engine {

/// The functions of SDL_mixer that the audio calls. On the desktop the library is opened
/// only when sound is wanted (the first call of Mixer()), so that a start without a sound
/// device (headless, --mute) neither loads it nor the forty libraries of codecs it
/// brings; in the browser it is linked in.
struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_ReserveChannels) ReserveChannels;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_MasterVolume) MasterVolume;
  decltype(&Mix_Playing) Playing;
};

/// SDL_mixer's functions, or nullptr when the library cannot be opened (`error` then
/// says why, once). Opened on the first call, kept for the whole run.
const MixerLibrary* Mixer(std::string& error);

}  // namespace kolo::engine
