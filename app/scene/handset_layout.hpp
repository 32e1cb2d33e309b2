#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace kolo {
class PreferenceStore;
}  // namespace kolo

namespace kolo::engine {
class Camera;
class Canvas;
class RectTransform;
class SceneObject;
}  // namespace kolo::engine

namespace kolo::app {

/// How the handset's parts sit in the window: the handset upright (the screen above the
/// display and the keypad, all at one scale), or wide (the screen large on the left, the
/// display and the keypad beside it at a smaller scale of their own).
enum class Arrangement { Handset, Wide };

/// What the player asked for: one arrangement, or whichever shows the play view at the
/// larger whole scale in the window the game has ("auto").
enum class LayoutChoice { Auto, Handset, Wide };

/// "auto", "handset", "wide" (the names of --layout and of the stored setting).
std::string_view LayoutChoiceName(LayoutChoice choice);
std::optional<LayoutChoice> LayoutChoiceNamed(std::string_view name);

/// An arrangement with its whole scales.
struct LayoutFit {
  Arrangement arrangement = Arrangement::Handset;
  /// The screen's (and so the play view's) whole scale; in the handset arrangement every
  /// part's.
  int scale = 1;
  /// The display's and the keypad's whole scale (the wide arrangement's side).
  int sideScale = 1;

  bool operator==(const LayoutFit&) const = default;
};

/// Where everything sits on the handset, in its own pixels (before the whole scale
/// factor), x to the right and y down from its top-left corner.
struct HandsetGeometry {
  static constexpr float kWidth = 152.0f;
  static constexpr float kHeight = 374.0f;
  /// The strip the advertising banner takes at least along the window's bottom edge, in
  /// window pixels (not scaled): what the rule keeps free under the layout. Where the
  /// layout leaves more, the banner grows (BannerPx).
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
  /// The keypad's 3 x 7 keys.
  static constexpr engine::RectF kKeypad{10.0f, 150.0f, 132.0f, 220.0f};
  /// The wide arrangement's side: the display and the keypad on their panel
  /// (kSidePanel), with a gap left of it, in the upright handset's pixels.
  static constexpr engine::RectF kSide{-6.0f, 118.0f, 158.0f, 260.0f};
  static constexpr engine::RectF kSidePanel{0.0f, 118.0f, 152.0f, 260.0f};

  /// The largest whole factor at which the handset (and the banner strip) fits a window;
  /// at least 1.
  static int FitScale(int windowW, int windowH);
  /// The window size that shows the handset at `scale`.
  static void WindowSizeFor(int scale, int& windowW, int& windowH);

  /// The wide arrangement's side scale for a screen scale: as large as the bezel is tall
  /// allows, and not below 2 (the keys' words as on the handset at 2) unless the screen is
  /// at 1 (for the one exception see Fit).
  static int SideScaleFor(int screenScale);
  /// The largest whole screen scale at which the wide arrangement with the side at
  /// SideScaleFor (and the banner strip) fits a window; 0 when not even scale 1 does.
  static int WideFitScale(int windowW, int windowH);
  /// The same with the side at 1 at every screen scale.
  static int LowWideFitScale(int windowW, int windowH);
  /// The window size that shows `arrangement` at the screen scale `scale` (wide: with the
  /// side at SideScaleFor).
  static void WindowSizeFor(Arrangement arrangement, int scale, int& windowW, int& windowH);
  /// The window size that shows `fit` (its arrangement, scale and side scale).
  static void WindowSizeFor(const LayoutFit& fit, int& windowW, int& windowH);

  /// The rule: the arrangement asked for at its largest whole scale in a window of this
  /// many pixels; for Auto the wide one when it shows the play view at a larger scale
  /// than the handset does, else the handset. Where that gives scale 1 and the choice is
  /// not the handset, wide with the side at 1 (LowWideFitScale) when that shows the screen
  /// at 2 or more: a landscape window too low for the keypad at 2 (960 x 540).
  static LayoutFit Fit(LayoutChoice choice, int windowW, int windowH);
  /// The layout's height in window pixels at `fit`, without the banner.
  static int HeightPx(const LayoutFit& fit);
  /// The banner strip's height under `fit` in a window `windowH` pixels tall: kBannerPx at
  /// a side scale of 2 (the handset at 2, which its tips were written for), in proportion
  /// to the side's scale above it, as the keys' words grow; never more than the room the
  /// layout leaves, never less than kBannerPx. Whole pixels.
  static float BannerPx(const LayoutFit& fit, int windowH);
};

/// Keeps the handset laid out for the window's size, every frame before drawing, in the
/// arrangement the player's choice gives (see HandsetGeometry::Fit): the canvases' scale
/// factor, the root elements' place, the display's and the keypad's place and scale in the
/// wide arrangement, the game camera's viewport (the bezel's window) and the cards' area
/// all follow the window's size, so a resized or full-screen window stays crisp. The
/// layout key (L) shows the other arrangement.
class HandsetLayout : public engine::Cloneable<HandsetLayout> {
 public:
  /// Where the choice is kept between runs.
  static constexpr std::string_view LAYOUT_KEY = "WindowLayout";

  HandsetLayout() = default;
  HandsetLayout(const HandsetLayout&) = default;

  /// One canvas and its root element (the handset) laid out together with the others.
  struct Layer {
    engine::Canvas* canvas;
    engine::RectTransform* root;
  };

  /// Scene set-up: the layers (drawn one over the other), the game camera, the elements
  /// of the side (the display and the keypad), each placed by the builder where the
  /// upright handset has it, in the root's pixels, and among them `sidePanel`, shown in
  /// the wide arrangement only.
  void Wire(std::vector<Layer> layers, engine::Camera* camera,
            std::vector<engine::RectTransform*> side, engine::SceneObject* sidePanel);
  /// The store that keeps the choice when the layout key changes it (may be null).
  void store(PreferenceStore* value) { _store = value; }
  /// Called with the cards' area (window fractions, y up) whenever it moves.
  void onCardArea(std::function<void(engine::RectF)> callback) {
    _onCardArea = std::move(callback);
  }
  /// Whether a banner is shown (no cards, no banner: its strip stays at kBannerPx).
  void bannerShown(bool value) { _bannerShown = value; }
  /// Called with the banner strip's height (window pixels) whenever it changes.
  void onBannerHeight(std::function<void(float)> callback) {
    _onBannerHeight = std::move(callback);
  }

  LayoutChoice choice() const { return _choice; }
  void choice(LayoutChoice value) { _choice = value; }
  /// Shows the other arrangement than the one on screen; back to Auto when that is what
  /// Auto shows in this window. Stored, so the next run opens so.
  void ShowOtherArrangement();

  /// Lays the handset out for the window's size now (nothing changes while the window and
  /// the arrangement stay as they were).
  void Apply();
  /// As of the last Apply.
  Arrangement arrangement() const { return _fit.arrangement; }
  int scale() const { return _fit.scale; }
  int sideScale() const { return _fit.sideScale; }
  /// The bezel's window as fractions of the window (x, y from the bottom-left), as of
  /// the last Apply.
  engine::RectF screenViewport() const { return _screenViewport; }
  /// The same without the caption's band: where cards go.
  engine::RectF cardViewport() const;
  /// The banner strip's height in window pixels, as of the last Apply (see BannerPx).
  float bannerPx() const { return _bannerPx; }

  void Update(float frameSeconds) override;
  void LateUpdate(float frameSeconds) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  struct SidePart {
    engine::RectTransform* rect;
    engine::Vec2 handsetPlace;
  };

  void PlaceSide(float rootLeftPx, float rootTopPx, float sideLeftPx, float sideTopPx);
  /// In the browser: Module.koloLayout, where the parts are on the canvas.
  void PublishToPage(float rootLeftPx, float rootTopPx, float sideLeftPx, float sideTopPx, int w,
                     int h);

  std::vector<Layer> _layers;
  engine::Camera* _camera = nullptr;
  std::vector<SidePart> _side;
  engine::SceneObject* _sidePanel = nullptr;
  PreferenceStore* _store = nullptr;
  std::function<void(engine::RectF)> _onCardArea;
  std::function<void(float)> _onBannerHeight;
  LayoutChoice _choice = LayoutChoice::Auto;
  LayoutFit _fit{};
  int _lastW = 0;
  int _lastH = 0;
  engine::RectF _screenViewport{};
  float _bannerPx = HandsetGeometry::kBannerPx;
  bool _bannerShown = true;
};

}  // namespace kolo::app
