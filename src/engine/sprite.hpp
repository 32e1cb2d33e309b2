#pragma once

#include <cstdint>
#include <vector>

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
  /// Counts of the pixels that are not fully transparent: entry (x, y) of this
  /// (width + 1) x (height + 1) table counts those left of x and above y. Empty when not
  /// known; then every pixel counts as one that may show.
  std::vector<std::uint32_t> shown;

  /// False only when no pixel of the rectangle (clamped to the image) can show: drawing
  /// it changes nothing.
  bool AnyShown(int x, int y, int w, int h) const {
    if (shown.empty()) return true;
    const int x0 = x < 0 ? 0 : x;
    const int y0 = y < 0 ? 0 : y;
    const int x1 = x + w > width ? width : x + w;
    const int y1 = y + h > height ? height : y + h;
    if (x1 <= x0 || y1 <= y0) return false;
    const auto at = [this](int px, int py) {
      return shown[static_cast<std::size_t>(py) * static_cast<std::size_t>(width + 1) +
                   static_cast<std::size_t>(px)];
    };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) != 0;
  }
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
