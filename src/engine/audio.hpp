#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/math_types.hpp"

struct Mix_Chunk;

namespace kolo::engine {

struct MixerLibrary;

/// A loaded sound. In silent mode it carries no samples but still exists, so the game
/// behaves the same with and without a sound card.
class AudioClip {
 public:
  AudioClip(Mix_Chunk* chunk, double seconds) : _chunk(chunk), _seconds(seconds) {}
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  double seconds() const { return _seconds; }
  Mix_Chunk* chunk() const { return _chunk; }

 private:
  Mix_Chunk* _chunk;
  double _seconds;
};

/// Sound output over SDL2_mixer: one-shot clips mixed on top of each other, one
/// replaceable clip, and a global listener volume. When no audio device can be opened
/// (or none was asked for) it runs silent: every play call does nothing, and that is
/// written once to the log. SDL_mixer is opened only when sound is wanted (see
/// mixer_library.hpp); without it the game runs silent too.
class Audio {
 public:
  /// Opens the device when `wanted`; otherwise silent without a log line.
  explicit Audio(bool wanted);
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  ~Audio();

  /// True when a device is open and sounds are mixed.
  bool open() const { return _open; }

  /// Largest WAV file LoadClip reads.
  static constexpr std::size_t kMaxClipBytes = 32u << 20;

  /// Loads a WAV file, or returns null when it is missing or unreadable. Reads only a
  /// regular file of at most `kMaxClipBytes`; a file that is there but refused or broken
  /// gets one log line.
  std::unique_ptr<AudioClip> LoadClip(const std::filesystem::path& file) const;

  /// Plays `clip` once on top of whatever plays, at volumeScale (0..1, clamped) times
  /// the listener volume. A null clip does nothing. Returns the mixer channel, or -1
  /// when nothing was started (silent, null clip, all channels busy).
  int PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
  /// Makes `clip` the one current clip and starts it, stopping the previous one.
  int PlayClip(const AudioClip* clip);
  /// Plays `clip` once at a point of the scene. The game is 2D and heard from the
  /// camera, so the point does not change the loudness.
  int PlayClipAtPoint(const AudioClip* clip, Vec2 point, float volume = 1.0f);

  /// The global listener volume, 0..1, applied to everything playing and to come.
  float listenerVolume() const { return _listenerVolume; }
  void listenerVolume(float value);

  /// Number of channels now playing (0 when silent).
  int playingCount() const;

 private:
  static constexpr int kChannels = 16;
  static constexpr int kClipChannel = 0;  // reserved for PlayClip

  int PlayOn(int channel, const AudioClip* clip, float volume);

  const MixerLibrary* _mixer = nullptr;  // SDL_mixer's functions, while open
  bool _open = false;
  float _listenerVolume = 1.0f;
};

}  // namespace kolo::engine
