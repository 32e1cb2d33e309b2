#pragma once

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
  float orthographicSize() const { return halfHeight_; }
  void orthographicSize(float halfHeightUnits) { halfHeight_ = halfHeightUnits; }
  /// What shows where no sprite is drawn.
  Color backgroundColor() const { return background_; }
  void backgroundColor(Color value) { background_ = value; }
  int targetWidthPx() const { return targetWidthPx_; }
  int targetHeightPx() const { return targetHeightPx_; }
  /// The target's resolution; the view's width follows from it and the half-height.
  void SetTargetSize(int widthPx, int heightPx);
  /// The part of the window given to this camera, as fractions of the window
  /// (x, y from the bottom-left corner; default the whole window).
  RectF viewport() const { return viewport_; }
  void viewport(RectF normalized) { viewport_ = normalized; }
  /// Cameras with lower depth are drawn first.
  int depth() const { return depth_; }
  void depth(int value) { depth_ = value; }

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

  float halfHeight_ = 4.0f;
  Color background_{0.0f, 0.0f, 0.0f, 1.0f};
  int targetWidthPx_ = 132;
  int targetHeightPx_ = 96;
  RectF viewport_{0.0f, 0.0f, 1.0f, 1.0f};
  int depth_ = 0;
  OwnedTexture target_;
};

}  // namespace kolo::engine
