#pragma once

#include <optional>

#include "engine/component.hpp"
#include "engine/math_types.hpp"
#include "engine/sprite.hpp"

namespace kolo::engine {

/// Fills its element's rectangle with a colour, or with a sprite tinted by the colour.
/// The fill fraction (0..1, clamped) shows only the left part of it, as a progress bar.
/// Catches pointer events for the buttons on its object and above while raycastTarget.
class Image : public Cloneable<Image> {
 public:
  Image() = default;
  Image(const Image&) = default;

  Color color() const { return color_; }
  void color(Color value) { color_ = value; }
  const std::optional<Sprite>& sprite() const { return sprite_; }
  void sprite(std::optional<Sprite> value) { sprite_ = value; }
  float fillAmount() const { return fill_; }
  void fillAmount(float value) { fill_ = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
  bool raycastTarget() const { return raycastTarget_; }
  void raycastTarget(bool value) { raycastTarget_ = value; }

 private:
  Color color_{};
  std::optional<Sprite> sprite_;
  float fill_ = 1.0f;
  bool raycastTarget_ = true;
};

}  // namespace kolo::engine
