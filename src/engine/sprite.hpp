#pragma once

#include "engine/math_types.hpp"

struct SDL_Texture;

namespace kolo::engine {

/// A rectangle in whole pixels; (x, y) is the top-left corner, y growing downward (the
/// way image files count).
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// An image loaded by Resources, which owns it for the engine's lifetime.
struct Texture {
  SDL_Texture* sdl = nullptr;
  int width = 0;
  int height = 0;
};

/// A drawable picture: a rectangle of a texture, a pivot and a pixel density. A value;
/// copies share the texture. One scene unit is `pixelsPerUnit` pixels of the image.
struct Sprite {
  const Texture* texture = nullptr;
  PixelRect rect;
  /// The point of the rectangle placed at the object's position: (0, 0) bottom-left,
  /// (0.5, 0.5) centre, (0, 1) top-left.
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 12.0f;

  /// Size in scene units.
  Vec2 sizeUnits() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }

  friend bool operator==(const Sprite& a, const Sprite& b) {
    return a.texture == b.texture && a.rect == b.rect && a.pivot == b.pivot &&
           a.pixelsPerUnit == b.pixelsPerUnit;
  }
};

}  // namespace kolo::engine
