#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace kolo::engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace kolo::engine

namespace kolo::app {

/// Where everything sits on the handset, in its own pixels (before the whole scale
/// factor), x to the right and y down from its top-left corner.
struct HandsetGeometry {
  static constexpr float kWidth = 152.0f;
  static constexpr float kHeight = 374.0f;
  /// The strip the advertising banner takes along the window's bottom edge, in window
  /// pixels (not scaled).
  static constexpr float kBannerPx = 22.0f;
  static constexpr engine::RectF kBezel{0.0f, 0.0f, 152.0f, 124.0f};
  /// The game view inside the bezel: 11 x 8 tiles of 12 pixels.
  static constexpr engine::RectF kScreen{10.0f, 18.0f, 132.0f, 96.0f};
  /// The caption's band along the top of the screen, which cards leave free.
  static constexpr float kCaptionBand = 13.0f;
  static constexpr engine::RectF kStatus{10.0f, 127.0f, 132.0f, 19.0f};
  static constexpr float kKeypadTop = 150.0f;
  static constexpr float kKeyWidth = 40.0f;
  static constexpr float kKeyHeight = 28.0f;
  static constexpr float kKeyColumnStep = 46.0f;
  static constexpr float kKeyRowStep = 32.0f;
  static constexpr float kKeypadLeft = 10.0f;

  /// The largest whole factor at which the handset (and the banner strip) fits a window.
  static int FitScale(int windowW, int windowH);
  /// The window size that shows the handset at `scale`.
  static void WindowSizeFor(int scale, int& windowW, int& windowH);
};

/// Keeps the handset centred in the window at the largest whole scale that fits, every
/// frame before drawing: the canvas's scale factor, the root element's place and the game
/// camera's viewport (the bezel's window) all follow the window's size, so a resized or
/// full-screen window stays crisp.
class HandsetLayout : public engine::Cloneable<HandsetLayout> {
 public:
  HandsetLayout() = default;
  HandsetLayout(const HandsetLayout&) = default;

  /// One canvas and its root element (the handset) laid out together with the others.
  struct Layer {
    engine::Canvas* canvas;
    engine::RectTransform* root;
  };

  /// Scene set-up: the layers (drawn one over the other) and the game camera.
  void Wire(std::vector<Layer> layers, engine::Camera* camera);

  /// Lays the handset out for the window's size now.
  void Apply();
  int scale() const { return _scale; }
  /// The bezel's window as fractions of the window (x, y from the bottom-left), as of
  /// the last Apply.
  engine::RectF screenViewport() const { return _screenViewport; }
  /// The same without the caption's band: where cards go.
  engine::RectF cardViewport() const;

  void LateUpdate(float frameSeconds) override;

 private:
  std::vector<Layer> _layers;
  engine::Camera* _camera = nullptr;
  int _scale = 1;
  engine::RectF _screenViewport{};
};

}  // namespace kolo::app
