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

  const std::optional<Sprite>& sprite() const { return sprite_; }
  /// Nothing shows nothing.
  void sprite(std::optional<Sprite> value) { sprite_ = value; }
  Color color() const { return color_; }
  void color(Color value) { color_ = value; }
  int order() const { return order_; }
  void order(int value) { order_ = value; }

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  friend class Renderer2D;

  std::optional<Sprite> sprite_;
  Color color_{};
  int order_ = 0;
  std::size_t slot_ = 0;        // index in the draw registry
  std::uint64_t sequence_ = 0;  // registration order, for stable ties
};

}  // namespace kolo::engine
