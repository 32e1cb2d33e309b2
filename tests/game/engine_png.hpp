#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>

namespace kolo::test {

/// A colour as read back, alpha left out (the frames are opaque).
struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// A PNG file read back as ARGB pixels.
class Png {
 public:
  explicit Png(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
      _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  ~Png() {
    if (_surface != nullptr) SDL_FreeSurface(_surface);
  }
  bool loaded() const { return _surface != nullptr; }
  int width() const { return _surface != nullptr ? _surface->w : 0; }
  int height() const { return _surface != nullptr ? _surface->h : 0; }
  /// The pixel at (x, y) from the top-left corner; black outside the picture.
  Rgb At(int x, int y) const {
    if (_surface == nullptr || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return {};
    const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
    const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb)};
  }

 private:
  SDL_Surface* _surface = nullptr;
};

}  // namespace kolo::test
