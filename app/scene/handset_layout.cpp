/*
 * Fits the handset to the window in whole steps of scale. Each frame LateUpdate calls Apply, which
 * reads the window size, places the layers alike and derives the camera viewport; scale and the
 * viewport getters report that last result.
 */
#include "handset_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/rect_transform.hpp"

namespace kolo::app {

int HandsetGeometry::FitScale(int windowW, int windowH) {
  const float byWidth = windowW / kWidth;
  const float byHeight = (windowH - kBannerPx) / kHeight;
  // Rounds down, but not below 1: a 480 x 800 window allows 3.15 by width and 2.08 by height,
  // giving 2. A window too small for scale 1 cuts the handset off.
  return std::max(1, static_cast<int>(std::floor(std::min(byWidth, byHeight))));
}

void HandsetGeometry::WindowSizeFor(int scale, int& windowW, int& windowH) {
  windowW = static_cast<int>(kWidth) * scale;
  windowH = static_cast<int>(kHeight) * scale + static_cast<int>(kBannerPx);
}

void HandsetLayout::Wire(std::vector<Layer> layers, engine::Camera* camera) {
  _layers = std::move(layers);
  _camera = camera;
}

engine::RectF HandsetLayout::cardViewport() const {
  engine::RectF card = _screenViewport;
  // The rectangle is measured from the bottom, so reducing only its height takes the caption band
  // off the top.
  card.h *=
      (HandsetGeometry::kScreen.h - HandsetGeometry::kCaptionBand) / HandsetGeometry::kScreen.h;
  return card;
}

void HandsetLayout::LateUpdate(float frameSeconds) {
  static_cast<void>(frameSeconds);
  Apply();
}

void HandsetLayout::Apply() {
  int w = 0;
  int h = 0;
  engine().WindowSize(w, h);
  // Without a usable size the last layout stays, and the divisions below never meet a zero.
  if (w <= 0 || h <= 0) return;
  using G = HandsetGeometry;
  _scale = G::FitScale(w, h);
  const float s = static_cast<float>(_scale);
  // Whole window pixels for the corner, so every scaled pixel lands on a window pixel.
  const float leftPx = std::floor((w - G::kWidth * s) * 0.5f);
  const float topPx = std::max(0.0f, std::floor((h - G::kBannerPx - G::kHeight * s) * 0.5f));
  for (const Layer& layer : _layers) {
    layer.canvas->scaleFactor(s);
    layer.root->anchorMin({0.0f, 1.0f});
    layer.root->anchorMax({0.0f, 1.0f});
    layer.root->pivot({0.0f, 1.0f});
    // Divided by s because the canvas multiplies by it again; y is negative because it runs
    // upwards from the top-left anchor.
    layer.root->anchoredPosition({leftPx / s, -topPx / s});
    layer.root->sizeDelta({G::kWidth, G::kHeight});
  }
  const float x = leftPx + G::kScreen.x * s;
  const float yTop = topPx + G::kScreen.y * s;
  const float sw = G::kScreen.w * s;
  const float sh = G::kScreen.h * s;
  _screenViewport = {x / w, (h - yTop - sh) / h, sw / w, sh / h};
  if (_camera != nullptr) _camera->viewport(_screenViewport);
}

}  // namespace kolo::app
