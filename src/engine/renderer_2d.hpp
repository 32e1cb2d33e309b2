#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math_types.hpp"

struct SDL_Renderer;
struct SDL_Rect;

namespace kolo::engine {

class Camera;
class SpriteRenderer;

/// Told, before the cameras draw, what they will see: what lays out only the part of a
/// scene that is in view (the tile map of a level far larger than the screen) follows the
/// cameras from here, in the same frame, however far a camera jumped.
class ViewWatcher {
 public:
  virtual ~ViewWatcher() = default;
  /// Called once per draw, before any camera draws, with the world rectangle of every
  /// active camera (none when no camera is active).
  virtual void WillDraw(std::span<const RectF> views) = 0;
};

/// Draws the scene's sprites through each camera; owned by the engine. Sprite renderers
/// and cameras register themselves while they are attached to a live object.
class Renderer2D {
 public:
  explicit Renderer2D(SDL_Renderer* renderer);
  /// With a software renderer, a view is scaled into the window by the engine itself
  /// (the same pixels as SDL's nearest-neighbour copy, a fraction of its work); false
  /// leaves it to SDL, for tests that compare the two. No effect on other renderers.
  void scaleViewsItself(bool on) { _scaleItself = on; }
  Renderer2D(const Renderer2D&) = delete;
  Renderer2D& operator=(const Renderer2D&) = delete;

  /// Sprites drawn by the last frame (after culling), for tests and benchmarks.
  std::size_t lastDrawnCount() const { return _lastDrawn; }
  /// Sprite renderers the last frame looked at to find those it drew.
  std::size_t lastVisitedCount() const { return _lastVisited; }

  /// `watcher` is told before each draw what the cameras will see, until Unwatch.
  void Watch(ViewWatcher& watcher);
  void Unwatch(ViewWatcher& watcher);

 private:
  friend class Camera;
  friend class Engine;
  friend class SpriteRenderer;

  // Sprite renderers and cameras register themselves while attached.
  void Add(SpriteRenderer& renderer);
  void Remove(SpriteRenderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);

  // Frame step: draws every camera's view into its target and scales it into the current
  // render target (the window) of the given size. Allocates nothing once warmed up.
  void DrawCameras(int windowW, int windowH);
  // The same in two halves, for a frame drawn in parts: RenderTargets draws every active
  // camera's view into its target (and tells the watchers); BlitTargets scales the targets
  // into the current render target, only those whose window rectangle meets `clip`
  // (nullptr: all), in depth order. ScreenRects: those rectangles, in the same order.
  void RenderTargets();
  void BlitTargets(int windowW, int windowH, const SDL_Rect* clip);
  void ScreenRects(int windowW, int windowH, std::vector<SDL_Rect>& rects) const;

  struct Item {
    int order;
    std::uint64_t sequence;
    const SpriteRenderer* renderer;
    int x, y, w, h;
    /// The part of the sprite's image drawn (all of it unless clipped).
    int srcX, srcY, srcW, srcH;
    float rotation;
    bool flipX, flipY;
  };

  void DrawCamera(Camera& camera);
  void Collect(const Camera& camera);

  /// Scales a view by a whole factor into `dst` itself and copies it unscaled; false when
  /// it cannot (then SDL scales it).
  bool BlitWholeFactor(Camera& camera, const SDL_Rect& dst, int windowW, int windowH,
                       const SDL_Rect* clip);

  SDL_Renderer* _sdl;
  /// A software renderer: views are scaled by BlitWholeFactor.
  bool _software = false;
  bool _scaleItself = true;
  std::vector<SpriteRenderer*> _renderers;
  std::vector<Camera*> _cameras;
  std::vector<Item> _items;
  std::vector<ViewWatcher*> _watchers;
  std::vector<RectF> _views;
  std::uint64_t _nextSequence = 0;
  std::size_t _lastDrawn = 0;
  std::size_t _lastVisited = 0;
};

}  // namespace kolo::engine
