/*
 * Supplies one table of SDL_mixer function pointers, filled by the linker in the browser build and
 * by dlopen and dlsym elsewhere. The outcome of the first call is kept in function statics, so
 * later calls return the same table, or the same failure without another try.
 */
#include "engine/mixer_library.hpp"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace kolo::engine {

#ifdef __EMSCRIPTEN__

const MixerLibrary* Mixer(std::string& /*error*/) {
  // Filled by position, so the order must be that of MixerLibrary's fields: several entries share
  // one signature, and swapping those would still compile.
  static const MixerLibrary linked{&Mix_OpenAudio,       &Mix_CloseAudio,  &Mix_AllocateChannels,
                                   &Mix_ReserveChannels, &Mix_LoadWAV_RW,  &Mix_FreeChunk,
                                   &Mix_PlayChannel,     &Mix_HaltChannel, &Mix_Volume,
                                   &Mix_MasterVolume,    &Mix_Playing};
  return &linked;
}

#else

namespace {

// The library's soname: the one the Debian package installs and links against.
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

template <class F>
bool Find(void* library, const char* name, F& function, std::string& error) {
  function = reinterpret_cast<F>(dlsym(library, name));
  // Only the first missing name is reported; an error already set stays.
  if (function == nullptr && error.empty()) error = std::string(kLibrary) + " has no " + name;
  return function != nullptr;
}

}  // namespace

const MixerLibrary* Mixer(std::string& error) {
  // Declared before `library`, whose initialiser writes to it.
  static std::string failure;
  static const MixerLibrary* const library = []() -> const MixerLibrary* {
    // RTLD_NOW makes unresolved functions fail here instead of at a later call.
    void* opened = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
      const char* why = dlerror();
      failure = why != nullptr ? why : kLibrary;
      return nullptr;
    }
    static MixerLibrary found{};
    // The chain stops at the first missing function, and a partly filled table is never returned.
    const bool all = Find(opened, "Mix_OpenAudio", found.OpenAudio, failure) &&
                     Find(opened, "Mix_CloseAudio", found.CloseAudio, failure) &&
                     Find(opened, "Mix_AllocateChannels", found.AllocateChannels, failure) &&
                     Find(opened, "Mix_ReserveChannels", found.ReserveChannels, failure) &&
                     Find(opened, "Mix_LoadWAV_RW", found.LoadWAV_RW, failure) &&
                     Find(opened, "Mix_FreeChunk", found.FreeChunk, failure) &&
                     Find(opened, "Mix_PlayChannel", found.PlayChannel, failure) &&
                     Find(opened, "Mix_HaltChannel", found.HaltChannel, failure) &&
                     Find(opened, "Mix_Volume", found.Volume, failure) &&
                     Find(opened, "Mix_MasterVolume", found.MasterVolume, failure) &&
                     Find(opened, "Mix_Playing", found.Playing, failure);
    // Kept open for the run: clips and the device live until the end.
    return all ? &found : nullptr;
  }();
  // On success the caller's `error` is left as it was.
  if (library == nullptr) error = failure;
  return library;
}

#endif

}  // namespace kolo::engine
