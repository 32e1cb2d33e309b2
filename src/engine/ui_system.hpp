#pragma once

#include <cstdint>
#include <vector>

#include <SDL_rect.h>

#include "engine/math_types.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace kolo::engine {

class Button;
class Canvas;
class FontLibrary;
class Image;
class Scene;
class SceneObject;
class Text;
struct Texture;

/// One drawing step of the user interface, as a frame makes it: a texture (a sprite's or
/// a text's) copied from `src` to `dst`, tinted, or a filled rectangle. Two steps that
/// compare equal draw the same pixels.
struct UiDrawOp {
  SDL_Texture* texture = nullptr;           ///< null: the rectangle `dst` filled with the colour
  const Texture* image = nullptr;           ///< the sprite's texture (what of it shows), if any
  std::uint64_t serial = 0;                 ///< a text's own texture (OwnedTexture::serial), or 0
  SDL_Rect src{0, 0, 0, 0};                 ///< in the texture
  SDL_Rect dst{0, 0, 0, 0};                 ///< in the window, from its top-left corner
  std::uint8_t r = 0, g = 0, b = 0, a = 0;  ///< the tint, or the fill colour
  bool blendFill = false;                   ///< a fill blended (alpha below one) rather than set

  /// A copy drawn larger or smaller than its source: such a copy is drawn whole, never in
  /// part (a clipped scaled copy may sample its source differently).
  bool Scaled() const { return texture != nullptr && (src.w != dst.w || src.h != dst.h); }
  /// False only when no pixel of this step inside `clip` can change what is there (the
  /// part of the source it would draw there is fully transparent).
  bool ShowsIn(const SDL_Rect& clip) const;

  friend bool operator==(const UiDrawOp& one, const UiDrawOp& other) {
    const auto same = [](const SDL_Rect& p, const SDL_Rect& q) {
      return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
    };
    return one.texture == other.texture && one.image == other.image && one.serial == other.serial &&
           same(one.src, other.src) && same(one.dst, other.dst) && one.r == other.r &&
           one.g == other.g && one.b == other.b && one.a == other.a &&
           one.blendFill == other.blendFill;
  }
};

/// Lays out, draws and feeds pointer events to the canvases; owned by the engine.
/// Elements are drawn depth first in child order, so later siblings lie on top and
/// receive the pointer first.
class UiSystem {
 public:
  UiSystem(SDL_Renderer* renderer, FontLibrary& fonts, Scene& scene)
      : _sdl(renderer), _fonts(&fonts), _scene(&scene) {}
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// The button that a pointer at this window point would reach, or null (nothing
  /// there, or an element without a button catches it).
  Button* HitTest(Vec2 windowPx) const;

 private:
  friend class Canvas;
  friend class Engine;

  // Canvases register themselves while attached.
  void Add(Canvas& canvas) { _canvases.push_back(&canvas); }
  void Remove(Canvas& canvas);

  // Frame steps, called by the engine. Layout computes every element's screen rectangle
  // for a window of this size; Prepare (after Layout) turns the elements into the frame's
  // drawing steps, rendering a text again where it changed; Draw (after Prepare) draws
  // them into the current render target: all of them, or those that meet `clip` and can
  // show there (the caller clips the target to it).
  void Layout(int windowW, int windowH);
  void Prepare();
  void Draw();
  void Draw(const SDL_Rect& clip);
  const std::vector<UiDrawOp>& ops() const { return _ops; }

  // Pointer input in window pixels from the top-left corner. `pointerId` tells fingers
  // apart (the mouse is one pointer of its own). PointerCancelAll: the pointer is gone
  // without a click (focus lost), so it exits whatever it was on.
  void PointerDown(std::int64_t pointerId, Vec2 windowPx);
  void PointerMove(std::int64_t pointerId, Vec2 windowPx);
  void PointerUp(std::int64_t pointerId, Vec2 windowPx);
  void PointerCancelAll();

  struct Element {
    SceneObject* object;
    RectF rect;
    float scale;
    bool catchesPointer;
    Image* image;  ///< the object's, found once by Layout for the frame's Prepare
    Text* text;
  };
  struct Pointer {
    std::int64_t id;
    std::uint64_t hoveredId;  // object ids, so a destroyed button is simply not found
    std::uint64_t pressedId;
  };

  void LayoutTree(SceneObject& object, const RectF& parentRect, float scale);
  void PrepareElement(const Element& element);
  void PrepareText(Text* text, const RectF& rect, float scale);
  void DrawOp(const UiDrawOp& op);
  void RenderText(Text& text, int sizePx, int wrapPx);
  Button* ButtonOf(std::uint64_t objectId) const;
  Pointer* FindPointer(std::int64_t id);
  void MoveOver(Pointer& pointer, Button* target);

  SDL_Renderer* _sdl;
  FontLibrary* _fonts;
  Scene* _scene;
  std::vector<Canvas*> _canvases;
  std::vector<Element> _elements;
  std::vector<UiDrawOp> _ops;
  std::vector<Pointer> _pointers;
  int _windowH = 0;
};

}  // namespace kolo::engine
