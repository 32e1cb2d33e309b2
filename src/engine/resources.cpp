/*
 * Turns resource paths into textures, sprites, sound clips and JSON values, reading each asset
 * from disk at most once. LoadTexture, LoadClip and LoadJson take the same path: shorten the path
 * to its cache key, look it up, and on a miss resolve it to a file under the root, read and decode
 * it, then store the result even when it is null. Both LoadSprite overloads only wrap the shared
 * texture in a rectangle and pivot. The returned pointers refer to objects owned by the caches, so
 * they must not be used after this object is destroyed.
 */
#include "engine/resources.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

#include "engine/log.hpp"
#include "engine/png_bytes.hpp"
#include "store/bounded_json.hpp"
#include "store/line_text.hpp"
#include "store/regular_file.hpp"

namespace kolo::engine {

namespace {

// The cache key of a path: the same asset with or without its extension is one entry.
std::string_view KeyOf(std::string_view path, std::string_view extension) {
  // The strict comparison keeps a path that is nothing but the extension from becoming an empty
  // key. The result is a view into the caller's characters; the loaders copy it only when they
  // store an entry.
  if (path.size() > extension.size() && path.ends_with(extension)) {
    path.remove_suffix(extension.size());
  }
  return path;
}

std::string Quoted(const std::filesystem::path& file) {
  return QuoteForLine(file.string(), kMaxQuotedPathBytes);
}

/// The bytes of an asset file in `bytes`, or false with one log line when the file is
/// there but refused (too large, not a regular file, unreadable).
bool ReadAsset(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes) {
  FileText read = ReadRegularFile(file, maxBytes);
  if (read.status == FileText::Status::Read) {
    bytes = std::move(read.text);
    return true;
  }
  if (read.status == FileText::Status::Failed) {
    Log::Write("Resources: cannot read " + Quoted(file) + ": " + read.error);
  }
  return false;
}

/// Whether the PNG's header gives a size a sprite sheet may have; one log line when not.
/// Checked before decoding: a small file can unpack to gigabytes of pixels.
bool CheckPictureSize(const std::filesystem::path& file, std::string_view bytes) {
  const std::optional<PictureSize> size = PngSize(bytes);
  if (!size) {
    Log::Write("Resources: cannot read " + Quoted(file) + ": not a PNG picture");
    return false;
  }
  // The limit is inclusive: 4096 x 4096 passes, about 64 MiB at four bytes a pixel, while 4097 x 1
  // is refused.
  if (size->width > Resources::kMaxImageSide || size->height > Resources::kMaxImageSide) {
    Log::Write("Resources: cannot read " + Quoted(file) + ": " + std::to_string(size->width) +
               " x " + std::to_string(size->height) + " pixels, more than " +
               std::to_string(Resources::kMaxImageSide) + " a side");
    return false;
  }
  return true;
}

// Texture holds a raw SDL pointer, so SDL's part has to be released before the owning pointer lets
// go of the struct. Null entries, which the cache keeps for failed loads, pass through harmlessly.
void DestroyTexture(std::unique_ptr<Texture>& texture) {
  if (texture && texture->sdl != nullptr) SDL_DestroyTexture(texture->sdl);
  texture.reset();
}

}  // namespace

// The renderer and the audio are borrowed. The renderer must outlive this object, because the
// destructor still hands textures back to SDL, and destroying an SDL renderer frees its textures
// too.
Resources::Resources(SDL_Renderer* renderer, const Audio& audio, std::filesystem::path root)
    : _renderer(renderer), _audio(&audio), _root(std::move(root)) {}

Resources::~Resources() {
  for (auto& entry : _textures)
    DestroyTexture(entry.second);
  DestroyTexture(_solid);
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        std::string_view extension) const {
  // The empty test must come first, since front() needs a character. A leading '/' is refused
  // because joining an absolute path to the root would discard the root.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) {
    return std::nullopt;
  }
  std::filesystem::path relative{std::string(path)};
  for (const auto& part : relative) {
    // Only a whole component equal to ".." is refused, so a name such as "a..b" still passes.
    if (part == "..") return std::nullopt;
  }
  std::filesystem::path file = _root / relative;
  // Appends to the file name rather than adding a folder. "Ring.v2" has the extension ".v2", so
  // with ".png" it becomes "Ring.v2.png".
  if (relative.extension() != extension) file += std::string(extension);
  // Whatever stands there is handed on, so that the reader says why a folder, a pipe or
  // a device cannot be used; only nothing at all is silently nothing.
  std::error_code error;
  // The link itself is examined, not its target, so a dangling link counts as present and reaches
  // the reader.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return std::nullopt;
  return file;
}

namespace {

// The table of Texture::shown for a picture: what a frame redrawn in part needs to know
// that an element draws nothing there (the bezel's window over the play view).
void CountShown(SDL_Surface& surface, std::vector<std::uint32_t>& shown) {
  // After conversion the alpha is the top byte of every 32-bit pixel, whatever format the picture
  // had. If conversion fails, the table stays empty.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb == nullptr) return;
  const int w = argb->w;
  const int h = argb->h;
  const auto stride = static_cast<std::size_t>(w + 1);
  shown.assign(stride * static_cast<std::size_t>(h + 1), 0);
  SDL_LockSurface(argb);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped in bytes by the pitch, which may be larger than four times the width.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) +
        static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->pitch));
    std::uint32_t inRow = 0;
    for (int x = 0; x < w; ++x) {
      inRow += (row[x] >> 24) != 0 ? 1u : 0u;
      // Each cell counts the pixels that are not fully transparent above and to the left of it,
      // with row 0 and column 0 left at zero. For a 2 x 2 picture whose top right pixel alone is
      // clear, the rows are 0 0 0, 0 1 1 and 0 2 3. Any rectangle then takes four lookups: the
      // bottom right pixel gives 3 - 1 - 2 + 1 = 1.
      shown[static_cast<std::size_t>(y + 1) * stride + static_cast<std::size_t>(x + 1)] =
          shown[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x + 1)] + inRow;
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
}

}  // namespace

const Texture* Resources::LoadTexture(std::string_view path) {
  path = KeyOf(path, ".png");
  auto cached = _textures.find(path);
  if (cached != _textures.end()) return cached->second.get();
  std::unique_ptr<Texture> texture;
  std::string bytes;
  auto file = Resolve(path, ".png");
  if (file && ReadAsset(*file, kMaxImageBytes, bytes) && CheckPictureSize(*file, bytes)) {
    // The stream reads `bytes` in place, so the string must stay unchanged until decoding ends.
    // The cap on file size keeps the cast to int in range, and IMG_Load_RW closes the stream even
    // when it fails.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (SDL_Surface* surface = IMG_Load_RW(stream, /*freesrc=*/1)) {
      if (SDL_Texture* sdl = SDL_CreateTextureFromSurface(_renderer, surface)) {
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        texture = std::make_unique<Texture>(Texture{sdl, surface->w, surface->h, {}});
        CountShown(*surface, texture->shown);
      }
      SDL_FreeSurface(surface);
    } else {
      Log::Write("Resources: cannot read " + Quoted(*file) + ": " + IMG_GetError());
    }
  }
  // Taken before the move below empties `texture`. The address stays good because the map owns the
  // Texture through a pointer.
  const Texture* result = texture.get();
  _textures.emplace(std::string(path), std::move(texture));
  return result;
}

std::optional<Sprite> Resources::LoadSprite(std::string_view path) {
  const Texture* texture = LoadTexture(path);
  if (texture == nullptr) return std::nullopt;
  return Sprite{texture, {0, 0, texture->width, texture->height}, {0.5f, 0.5f}, 12.0f};
}

std::optional<Sprite> Resources::LoadSprite(std::string_view path, PixelRect rect, Vec2 pivot) {
  const Texture* texture = LoadTexture(path);
  if (texture == nullptr) return std::nullopt;
  // The far edges may touch the sheet's border: on a sheet 64 wide, x 48 with w 16 fits, and x 49
  // does not.
  if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 || rect.x + rect.w > texture->width ||
      rect.y + rect.h > texture->height) {
    return std::nullopt;
  }
  return Sprite{texture, rect, pivot, 12.0f};
}

const AudioClip* Resources::LoadClip(std::string_view path) {
  path = KeyOf(path, ".wav");
  auto cached = _clips.find(path);
  if (cached != _clips.end()) return cached->second.get();
  std::unique_ptr<AudioClip> clip;
  // The audio reads and decodes the file itself, so ReadAsset is not involved here.
  if (auto file = Resolve(path, ".wav")) clip = _audio->LoadClip(*file);
  const AudioClip* result = clip.get();
  _clips.emplace(std::string(path), std::move(clip));
  return result;
}

const nlohmann::json* Resources::LoadJson(std::string_view path) {
  path = KeyOf(path, ".json");
  auto cached = _json.find(path);
  if (cached != _json.end()) return cached->second.get();
  std::unique_ptr<nlohmann::json> value;
  std::string bytes;
  if (auto file = Resolve(path, ".json"); file && ReadAsset(*file, kMaxJsonBytes, bytes)) {
    BoundedJson<nlohmann::json> parsed = ParseBoundedJson(bytes);
    // A file that fails to parse is cached as null like an absent one, so its log line appears
    // once and later edits to the file go unnoticed.
    if (!parsed.value) {
      Log::Write("Resources: " + Quoted(*file) + " is not valid JSON (" +
                 QuoteForLine(parsed.error) + ")");
    } else {
      value = std::make_unique<nlohmann::json>(std::move(*parsed.value));
    }
  }
  const nlohmann::json* result = value.get();
  _json.emplace(std::string(path), std::move(value));
  return result;
}

Sprite Resources::SolidSprite() {
  // Made on first use and shared by all later calls. It lives outside the texture cache, so no
  // path can name it and the destructor releases it separately.
  if (!_solid) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 12, 12, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    SDL_Texture* sdl = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    _solid = std::make_unique<Texture>(Texture{sdl, 12, 12, {}});
  }
  return Sprite{_solid.get(), {0, 0, 12, 12}, {0.5f, 0.5f}, 12.0f};
}

}  // namespace kolo::engine
