#pragma once

#include <cstdint>
#include <utility>

struct SDL_Texture;

namespace kolo::engine {

/// An SDL texture owned by one component (a camera's target, a text's rendering).
/// Copying gives an empty handle, since a copy draws its own.
class OwnedTexture {
 public:
  OwnedTexture() = default;
  OwnedTexture(const OwnedTexture&) {}
  OwnedTexture& operator=(const OwnedTexture&) = delete;
  ~OwnedTexture() { Reset(); }

  SDL_Texture* get() const { return _texture; }
  int width() const { return _width; }
  int height() const { return _height; }
  /// Different for every texture this process handed to a handle, so that a new texture
  /// made where an old one stood is told apart from it; 0 while empty.
  std::uint64_t serial() const { return _serial; }
  /// Takes ownership of `texture` (may be null), releasing the previous one.
  void Reset(SDL_Texture* texture = nullptr, int width = 0, int height = 0);

 private:
  SDL_Texture* _texture = nullptr;
  int _width = 0;
  int _height = 0;
  std::uint64_t _serial = 0;
};

}  // namespace kolo::engine
