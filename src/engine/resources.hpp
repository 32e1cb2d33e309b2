#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio.hpp"
#include "engine/sprite.hpp"

struct SDL_Renderer;

namespace kolo::engine {

/// Assets under one root folder, found by resource path ("Rings/Ring_13"): the path is
/// relative to the root, uses '/', and may leave out the extension (.png for sprites,
/// .wav for clips, .json for JSON assets). A path that is absent, unreadable, absolute
/// or climbs out of the root with ".." reads as nothing. A file that is there but cannot
/// be used (larger than its cap, broken, a folder, a pipe or a device in its place, a
/// picture larger than kMaxImageSide) also reads as nothing, with one log line naming it. Loaded
/// assets are cached and live as long as this object.
class Resources {
 public:
  /// Largest file read as a sprite sheet, a clip or a JSON asset.
  static constexpr std::size_t kMaxImageBytes = 16u << 20;
  /// Widest and tallest picture read as a sprite sheet: well above any of ours (the
  /// largest is a few hundred pixels), far below what a small file can unpack to.
  static constexpr int kMaxImageSide = 4096;
  static constexpr std::size_t kMaxClipBytes = Audio::kMaxClipBytes;
  static constexpr std::size_t kMaxJsonBytes = 16u << 20;

  Resources(SDL_Renderer* renderer, const Audio& audio, std::filesystem::path root);
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;
  ~Resources();

  const std::filesystem::path& root() const { return _root; }

  /// The whole PNG as one sprite, pivot at its centre; nothing when absent.
  std::optional<Sprite> LoadSprite(std::string_view path);
  /// A rectangle of a sprite sheet (in the sheet's pixels, from its top-left corner);
  /// nothing when the sheet is absent or the rectangle leaves it.
  std::optional<Sprite> LoadSprite(std::string_view path, PixelRect rect,
                                   Vec2 pivot = {0.5f, 0.5f});
  /// A WAV clip, or null.
  const AudioClip* LoadClip(std::string_view path);
  /// A JSON asset, or null when absent or not valid JSON (one log line names the file).
  const nlohmann::json* LoadJson(std::string_view path);

  /// A plain white square of 12 x 12 pixels (one scene unit), pivot at its centre; tint
  /// it with a renderer's colour.
  Sprite SolidSprite();

  /// The file a resource path names with the given extension, or nothing when the path
  /// is not acceptable or nothing stands there. Anything that does stand there (a folder,
  /// a pipe) is given, for its reader to refuse with a line saying why.
  std::optional<std::filesystem::path> Resolve(std::string_view path,
                                               std::string_view extension) const;

 private:
  const Texture* LoadTexture(std::string_view path);

  SDL_Renderer* _renderer;
  const Audio* _audio;
  std::filesystem::path _root;
  // A null entry remembers an asset that is not there, so it is looked for once.
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> _textures;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
  std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> _json;
  std::unique_ptr<Texture> _solid;
};

}  // namespace kolo::engine
