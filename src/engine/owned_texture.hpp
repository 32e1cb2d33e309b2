#pragma once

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

  SDL_Texture* get() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// Takes ownership of `texture` (may be null), releasing the previous one.
  void Reset(SDL_Texture* texture = nullptr, int width = 0, int height = 0);

 private:
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace kolo::engine
