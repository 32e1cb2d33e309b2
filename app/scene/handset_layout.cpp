#include "handset_layout.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera.hpp"
#include "engine/clone_map.hpp"
#include "engine/engine.hpp"
#include "engine/input_actions.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_object.hpp"
#include "store/preference_store.hpp"

namespace kolo::app {

namespace {

using G = HandsetGeometry;

constexpr int kBezelW = static_cast<int>(G::kBezel.w);
constexpr int kBezelH = static_cast<int>(G::kBezel.h);
constexpr int kSideW = static_cast<int>(G::kSide.w);
constexpr int kSideH = static_cast<int>(G::kSide.h);
constexpr int kBanner = static_cast<int>(G::kBannerPx);

/// The wide arrangement's size at a screen scale and a side scale, without the banner strip.
void WideSize(int scale, int side, int& w, int& h) {
  w = kBezelW * scale + kSideW * side;
  h = std::max(kBezelH * scale, kSideH * side);
}

/// The largest whole screen scale at which the wide arrangement with its side at
/// `sideScaleFor(scale)` (and the banner strip) fits a window; 0 when not even scale 1 does.
template <typename SideScale>
int WideFit(int windowW, int windowH, SideScale sideScaleFor) {
  int fit = 0;
  for (int scale = 1;; ++scale) {
    int w = 0;
    int h = 0;
    WideSize(scale, sideScaleFor(scale), w, h);
    if (w > windowW || h + kBanner > windowH) return fit;
    fit = scale;
  }
}

/// The handset's largest whole scale, 0 when not even scale 1 fits.
int HandsetFit(int windowW, int windowH) {
  const float byWidth = windowW / G::kWidth;
  const float byHeight = (windowH - G::kBannerPx) / G::kHeight;
  return std::max(0, static_cast<int>(std::floor(std::min(byWidth, byHeight))));
}

}  // namespace

std::string_view LayoutChoiceName(LayoutChoice choice) {
  switch (choice) {
    case LayoutChoice::Handset:
      return "handset";
    case LayoutChoice::Wide:
      return "wide";
    case LayoutChoice::Auto:
      break;
  }
  return "auto";
}

std::optional<LayoutChoice> LayoutChoiceNamed(std::string_view name) {
  for (LayoutChoice choice : {LayoutChoice::Auto, LayoutChoice::Handset, LayoutChoice::Wide}) {
    if (name == LayoutChoiceName(choice)) return choice;
  }
  return std::nullopt;
}

int HandsetGeometry::FitScale(int windowW, int windowH) {
  return std::max(1, HandsetFit(windowW, windowH));
}

void HandsetGeometry::WindowSizeFor(int scale, int& windowW, int& windowH) {
  windowW = static_cast<int>(kWidth) * scale;
  windowH = static_cast<int>(kHeight) * scale + kBanner;
}

int HandsetGeometry::SideScaleFor(int screenScale) {
  const int byHeight = kBezelH * screenScale / kSideH;
  return std::clamp(byHeight, std::min(2, screenScale), std::max(1, screenScale));
}

int HandsetGeometry::WideFitScale(int windowW, int windowH) {
  return WideFit(windowW, windowH, SideScaleFor);
}

int HandsetGeometry::LowWideFitScale(int windowW, int windowH) {
  return WideFit(windowW, windowH, [](int) { return 1; });
}

void HandsetGeometry::WindowSizeFor(Arrangement arrangement, int scale, int& windowW,
                                    int& windowH) {
  if (arrangement == Arrangement::Handset) {
    WindowSizeFor(scale, windowW, windowH);
    return;
  }
  WideSize(scale, SideScaleFor(scale), windowW, windowH);
  windowH += kBanner;
}

void HandsetGeometry::WindowSizeFor(const LayoutFit& fit, int& windowW, int& windowH) {
  if (fit.arrangement == Arrangement::Handset) {
    WindowSizeFor(fit.scale, windowW, windowH);
    return;
  }
  WideSize(fit.scale, fit.sideScale, windowW, windowH);
  windowH += kBanner;
}

LayoutFit HandsetGeometry::Fit(LayoutChoice choice, int windowW, int windowH) {
  const int handset = HandsetFit(windowW, windowH);
  const int wide = WideFitScale(windowW, windowH);
  const bool useWide =
      choice == LayoutChoice::Wide || (choice == LayoutChoice::Auto && wide > handset);
  LayoutFit fit{Arrangement::Handset, std::max(1, handset), std::max(1, handset)};
  if (useWide) fit = {Arrangement::Wide, std::max(1, wide), SideScaleFor(std::max(1, wide))};
  // A window too low for the keypad at 2 beside the screen at 2 (960 x 540, 854 x 480) would
  // show the play view at 1: there, and only there, the keypad goes down to 1, as on the
  // handset at 1, so the screen can be at 2 or more.
  if (fit.scale == 1 && choice != LayoutChoice::Handset) {
    const int low = LowWideFitScale(windowW, windowH);
    if (low >= 2) fit = {Arrangement::Wide, low, 1};
  }
  return fit;
}

int HandsetGeometry::HeightPx(const LayoutFit& fit) {
  if (fit.arrangement == Arrangement::Handset) return static_cast<int>(kHeight) * fit.scale;
  int w = 0;
  int h = 0;
  WideSize(fit.scale, fit.sideScale, w, h);
  return h;
}

float HandsetGeometry::BannerPx(const LayoutFit& fit, int windowH) {
  const float wanted = std::floor(kBannerPx * std::max(1.0f, fit.sideScale / 2.0f));
  const auto room = static_cast<float>(windowH - HeightPx(fit));
  return std::max(kBannerPx, std::min(wanted, room));
}

void HandsetLayout::Wire(std::vector<Layer> layers, engine::Camera* camera,
                         std::vector<engine::RectTransform*> side, engine::SceneObject* sidePanel) {
  _layers = std::move(layers);
  _camera = camera;
  _sidePanel = sidePanel;
  _lastW = _lastH = 0;  // laid out afresh at the next Apply
  _side.clear();
  for (engine::RectTransform* rect : side) {
    if (rect != nullptr) _side.push_back({rect, rect->anchoredPosition()});
  }
}

engine::RectF HandsetLayout::cardViewport() const {
  engine::RectF card = _screenViewport;
  card.h *= (G::kScreen.h - G::kCaptionBand) / G::kScreen.h;
  return card;
}

void HandsetLayout::Update(float frameSeconds) {
  static_cast<void>(frameSeconds);
  if (engine().actions().WasPressed(engine::Action::Layout)) ShowOtherArrangement();
}

void HandsetLayout::LateUpdate(float frameSeconds) {
  static_cast<void>(frameSeconds);
  Apply();
}

void HandsetLayout::ShowOtherArrangement() {
  int w = 0;
  int h = 0;
  engine().WindowSize(w, h);
  const Arrangement now = G::Fit(_choice, w, h).arrangement;
  const LayoutChoice other =
      now == Arrangement::Handset ? LayoutChoice::Wide : LayoutChoice::Handset;
  // Toggling back to what Auto shows here gives Auto back, so the game goes on choosing
  // for the window (a resized or full-screen one) as before.
  const bool autoShowsIt = G::Fit(LayoutChoice::Auto, w, h).arrangement != now;
  _choice = autoShowsIt ? LayoutChoice::Auto : other;
  if (_store != nullptr) _store->SetString(LAYOUT_KEY, std::string(LayoutChoiceName(_choice)));
  Apply();
}

void HandsetLayout::Apply() {
  int w = 0;
  int h = 0;
  engine().WindowSize(w, h);
  if (w <= 0 || h <= 0) return;
  const LayoutFit before = _fit;
  _fit = G::Fit(_choice, w, h);
  // Nothing is touched while the window and the arrangement stay as they were, so what is
  // laid out stays unchanged for whoever draws only what changes.
  if (_fit == before && w == _lastW && h == _lastH) return;
  const auto s = static_cast<float>(_fit.scale);
  const auto k = static_cast<float>(_fit.sideScale);
  float width = G::kWidth * s;
  float height = G::kHeight * s;
  if (_fit.arrangement == Arrangement::Wide) {
    width = G::kBezel.w * s + G::kSide.w * k;
    height = std::max(G::kBezel.h * s, G::kSide.h * k);
  }
  const float bannerPx = _bannerShown ? G::BannerPx(_fit, h) : G::kBannerPx;
  // Whole window pixels for the corners, so every scaled pixel lands on a window pixel.
  const float leftPx = std::floor((w - width) * 0.5f);
  const float topPx = std::max(0.0f, std::floor((h - bannerPx - height) * 0.5f));
  float rootTopPx = topPx;
  const bool wide = _fit.arrangement == Arrangement::Wide;
  if (_sidePanel != nullptr && _sidePanel->activeSelf() != wide) _sidePanel->SetActive(wide);
  // Where the side's corner (kSide's top-left) lands, in window pixels.
  float sideLeftPx = leftPx + G::kSide.x * s;
  float sideTopPx = topPx + G::kSide.y * s;
  if (wide) {
    rootTopPx = topPx + std::floor((height - G::kBezel.h * s) * 0.5f);
    sideLeftPx = leftPx + G::kBezel.w * s;
    sideTopPx = topPx + std::floor((height - G::kSide.h * k) * 0.5f);
    PlaceSide(leftPx, rootTopPx, sideLeftPx, sideTopPx);
  } else {
    for (const SidePart& part : _side) {
      part.rect->anchoredPosition(part.handsetPlace);
      part.rect->scale(1.0f);
    }
  }
  for (const Layer& layer : _layers) {
    layer.canvas->scaleFactor(s);
    layer.root->anchorMin({0.0f, 1.0f});
    layer.root->anchorMax({0.0f, 1.0f});
    layer.root->pivot({0.0f, 1.0f});
    layer.root->anchoredPosition({leftPx / s, -rootTopPx / s});
    layer.root->sizeDelta({G::kWidth, G::kHeight});
  }
  const float x = leftPx + G::kScreen.x * s;
  const float yTop = rootTopPx + G::kScreen.y * s;
  const float sw = G::kScreen.w * s;
  const float sh = G::kScreen.h * s;
  _screenViewport = {x / w, (h - yTop - sh) / h, sw / w, sh / h};
  if (_camera != nullptr) _camera->viewport(_screenViewport);
  PublishToPage(leftPx, rootTopPx, sideLeftPx, sideTopPx, w, h);
  if (_onCardArea) _onCardArea(cardViewport());
  if (bannerPx != _bannerPx) {
    _bannerPx = bannerPx;
    if (_onBannerHeight) _onBannerHeight(_bannerPx);
  }
  _lastW = w;
  _lastH = h;
}

void HandsetLayout::PublishToPage(float rootLeftPx, float rootTopPx, float sideLeftPx,
                                  float sideTopPx, int w, int h) {
#ifdef __EMSCRIPTEN__
  // Where the parts are, for the page and its tests: a handset pixel (x, y) of the screen's
  // part is canvas pixel (rootLeft + x * scale, rootTop + y * scale); one of the side's (the
  // display and the keypad) (sideLeft + (x - sideX) * sideScale, sideTop + (y - sideY) *
  // sideScale).
  auto number = [](float value) { return std::to_string(static_cast<int>(std::lround(value))); };
  const std::string script = std::string("Module.koloLayout={arrangement:'") +
                             (_fit.arrangement == Arrangement::Wide ? "wide" : "handset") +
                             "',width:" + std::to_string(w) + ",height:" + std::to_string(h) +
                             ",scale:" + std::to_string(_fit.scale) +
                             ",sideScale:" + std::to_string(_fit.sideScale) +
                             ",rootLeft:" + number(rootLeftPx) + ",rootTop:" + number(rootTopPx) +
                             ",sideLeft:" + number(sideLeftPx) + ",sideTop:" + number(sideTopPx) +
                             ",sideX:" + number(G::kSide.x) + ",sideY:" + number(G::kSide.y) + "};";
  emscripten_run_script(script.c_str());
#else
  static_cast<void>(rootLeftPx);
  static_cast<void>(rootTopPx);
  static_cast<void>(sideLeftPx);
  static_cast<void>(sideTopPx);
  static_cast<void>(w);
  static_cast<void>(h);
#endif
}

void HandsetLayout::PlaceSide(float rootLeftPx, float rootTopPx, float sideLeftPx,
                              float sideTopPx) {
  const auto s = static_cast<float>(_fit.scale);
  const auto k = static_cast<float>(_fit.sideScale);
  for (const SidePart& part : _side) {
    // The part's top-left corner where the upright handset has it, y down from the side's
    // top, in window pixels; then in the root's pixels (the canvas draws those s times).
    const float xPx = sideLeftPx + (part.handsetPlace.x - G::kSide.x) * k;
    const float yPx = sideTopPx + (-part.handsetPlace.y - G::kSide.y) * k;
    part.rect->anchoredPosition({(xPx - rootLeftPx) / s, -(yPx - rootTopPx) / s});
    part.rect->scale(k / s);
  }
}

void HandsetLayout::RemapReferences(const engine::CloneMap& map) {
  for (Layer& layer : _layers) {
    map.Remap(layer.canvas);
    map.Remap(layer.root);
  }
  map.Remap(_camera);
  map.Remap(_sidePanel);
  for (SidePart& part : _side)
    map.Remap(part.rect);
}

}  // namespace kolo::app
