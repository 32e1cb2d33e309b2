#pragma once

#include <cstdint>

namespace kolo::engine {

/// A point or a direction in scene units (x to the right, y upward) or in pixels where a
/// name says so.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

/// A colour as four floats from 0 to 1 (red, green, blue, alpha).
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const Color& a, const Color& b) = default;

  /// Opaque colour from 8-bit channels.
  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                   std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

/// An axis-aligned rectangle: lower-left corner (x, y) and size (w, h), in the units of
/// whoever holds it.
struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  bool operator==(const RectF&) const = default;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  bool Overlaps(const RectF& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

/// Converts a colour channel from 0..1 to 0..255, clamped and rounded.
inline std::uint8_t ToByte(float channel) {
  if (channel <= 0.0f) return 0;
  if (channel >= 1.0f) return 255;
  return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
}

}  // namespace kolo::engine
