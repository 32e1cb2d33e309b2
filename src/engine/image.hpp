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

  Color color() const { return _color; }
  void color(Color value) { _color = value; }
  const std::optional<Sprite>& sprite() const { return _sprite; }
  void sprite(std::optional<Sprite> value) { _sprite = value; }
  float fillAmount() const { return _fill; }
  void fillAmount(float value) { _fill = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
  bool raycastTarget() const { return _raycastTarget; }
  void raycastTarget(bool value) { _raycastTarget = value; }

 private:
  Color _color{};
  std::optional<Sprite> _sprite;
  float _fill = 1.0f;
  bool _raycastTarget = true;
};

}  // namespace kolo::engine
