#pragma once

#include <cstddef>
#include <optional>

#include "engine/component.hpp"
#include "engine/math_types.hpp"
#include "engine/sprite.hpp"

namespace kolo::engine {

/// Draws a sprite at its object's world position, scale and rotation, tinted by a
/// colour (multiplied with the image; alpha 0 draws nothing), while enabled and on an
/// active object. Lower orders are drawn first; equal orders in the order the renderers
/// were added.
class SpriteRenderer : public Cloneable<SpriteRenderer> {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer&) = default;

  const std::optional<Sprite>& sprite() const { return _sprite; }
  /// Nothing shows nothing.
  void sprite(std::optional<Sprite> value) { _sprite = value; }
  Color color() const { return _color; }
  void color(Color value) { _color = value; }
  int order() const { return _order; }
  void order(int value) { _order = value; }
  /// A world rectangle (scene units, y up) outside which nothing of the sprite shows;
  /// nothing: no clipping. Kept only while the sprite is not rotated.
  const std::optional<RectF>& clip() const { return _clip; }
  void clip(std::optional<RectF> worldRect) { _clip = worldRect; }

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  friend class Renderer2D;

  std::optional<Sprite> _sprite;
  Color _color{};
  int _order = 0;
  std::optional<RectF> _clip;
  std::size_t _slot = 0;        // index in the draw registry
  std::uint64_t _sequence = 0;  // registration order, for stable ties
};

}  // namespace kolo::engine
