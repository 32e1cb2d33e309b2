#pragma once

#include <cstdint>
#include <vector>

#include "engine/math_types.hpp"

struct SDL_Renderer;

namespace kolo::engine {

class Button;
class Canvas;
class FontLibrary;
class Scene;
class SceneObject;
class Text;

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
  // for a window of this size; Draw draws the canvases (after Layout) into the current
  // render target.
  void Layout(int windowW, int windowH);
  void Draw();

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
  };
  struct Pointer {
    std::int64_t id;
    std::uint64_t hoveredId;  // object ids, so a destroyed button is simply not found
    std::uint64_t pressedId;
  };

  void LayoutTree(SceneObject& object, const RectF& parentRect, float scale);
  void DrawElement(const Element& element);
  void DrawText(SceneObject& object, const RectF& rect, float scale);
  void RenderText(Text& text, int sizePx, int wrapPx);
  Button* ButtonOf(std::uint64_t objectId) const;
  Pointer* FindPointer(std::int64_t id);
  void MoveOver(Pointer& pointer, Button* target);

  SDL_Renderer* _sdl;
  FontLibrary* _fonts;
  Scene* _scene;
  std::vector<Canvas*> _canvases;
  std::vector<Element> _elements;
  std::vector<Pointer> _pointers;
  int _windowH = 0;
};

}  // namespace kolo::engine
