/*
 * Loads an image through SDL_image and keeps it as an ARGB8888 surface, freed with the object. If
 * loading or converting fails there is no surface: loaded() is false and both sizes are 0.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

namespace kolo::test {

/// A PNG file read back as ARGB pixels.
class Png {
 public:
  explicit Png(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
      _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  // A copy would share the surface and free it twice.
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  ~Png() {
    if (_surface != nullptr) SDL_FreeSurface(_surface);
  }
  bool loaded() const { return _surface != nullptr; }
  int width() const { return _surface != nullptr ? _surface->w : 0; }
  int height() const { return _surface != nullptr ? _surface->h : 0; }

 private:
  SDL_Surface* _surface = nullptr;
};

}  // namespace kolo::test
