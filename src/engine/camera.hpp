#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/math_types.hpp"
#include "engine/owned_texture.hpp"

namespace kolo::engine {

/// An orthographic camera centred on its object's world position. Its view is drawn
/// into a target of its own small resolution (default 132 x 96 pixels: 11 x 8 scene
/// units at 12 pixels a unit), which is then scaled once, nearest-neighbour, by the
/// largest whole factor that fits its viewport, and centred there. Only sprites that
/// overlap the view are drawn.
class Camera : public Cloneable<Camera> {
 public:
  Camera() = default;
  Camera(const Camera&) = default;

  /// Half the view height, in scene units (default 4).
  float orthographicSize() const { return _halfHeight; }
  void orthographicSize(float halfHeightUnits) { _halfHeight = halfHeightUnits; }
  /// What shows where no sprite is drawn.
  Color backgroundColor() const { return _background; }
  void backgroundColor(Color value) { _background = value; }
  int targetWidthPx() const { return _targetWidthPx; }
  int targetHeightPx() const { return _targetHeightPx; }
  /// The target's resolution; the view's width follows from it and the half-height.
  void SetTargetSize(int widthPx, int heightPx);
  /// The part of the window given to this camera, as fractions of the window
  /// (x, y from the bottom-left corner; default the whole window).
  RectF viewport() const { return _viewport; }
  void viewport(RectF normalized) { _viewport = normalized; }
  /// Cameras with lower depth are drawn first.
  int depth() const { return _depth; }
  void depth(int value) { _depth = value; }

  /// The world rectangle the camera sees now.
  RectF ViewRect() const;
  /// Where the scaled view lands in a window of the given size, in window pixels from
  /// the top-left corner (x, y, w, h).
  void ScreenRect(int windowW, int windowH, int& x, int& y, int& w, int& h) const;

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  friend class Renderer2D;

  float _halfHeight = 4.0f;
  Color _background{0.0f, 0.0f, 0.0f, 1.0f};
  int _targetWidthPx = 132;
  int _targetHeightPx = 96;
  RectF _viewport{0.0f, 0.0f, 1.0f, 1.0f};
  int _depth = 0;
  OwnedTexture _target;
  /// With a software renderer: the target's pixels as this frame drew them (empty when
  /// not read), and the view at its scale in a texture of its own, filled from them.
  std::vector<std::uint32_t> _pixels;
  OwnedTexture _scaled;
};

}  // namespace kolo::engine
