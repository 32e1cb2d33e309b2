#pragma once

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace kolo::engine {

/// The layout rectangle of a user-interface element, relative to the nearest ancestor
/// element (or to its canvas). In pixels of the canvas (times its scale factor), y
/// upward from the bottom-left corner. The anchors (fractions of the parent rectangle)
/// span the anchor box; the element is the anchor box grown by sizeDelta, with its pivot
/// at the anchor point (the box's point at the same fractions as the pivot) plus
/// anchoredPosition.
class RectTransform : public Cloneable<RectTransform> {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vec2 anchorMin() const { return _anchorMin; }
  void anchorMin(Vec2 value) { _anchorMin = value; }
  Vec2 anchorMax() const { return _anchorMax; }
  void anchorMax(Vec2 value) { _anchorMax = value; }
  Vec2 anchoredPosition() const { return _anchoredPosition; }
  void anchoredPosition(Vec2 value) { _anchoredPosition = value; }
  Vec2 sizeDelta() const { return _sizeDelta; }
  void sizeDelta(Vec2 value) { _sizeDelta = value; }
  Vec2 pivot() const { return _pivot; }
  void pivot(Vec2 value) { _pivot = value; }
  /// Multiplies this element's size and everything below it (positions, sizes and font
  /// sizes) on top of the canvas's scale factor; its own place (anchoredPosition) stays in
  /// the parent's pixels. Default 1: one layout drawn at two sizes side by side.
  float scale() const { return _scale; }
  void scale(float value) { _scale = value; }

  /// Both anchors at one point of the parent, with a fixed size.
  void SetAnchored(Vec2 anchor, Vec2 position, Vec2 size) {
    _anchorMin = _anchorMax = anchor;
    _anchoredPosition = position;
    _sizeDelta = size;
  }

  /// The rectangle in window pixels (y upward from the bottom) as of the last layout,
  /// which the engine runs before handling input and before drawing.
  RectF screenRect() const { return _screenRect; }

  /// Where this element lies inside a parent rectangle, at a canvas scale (times its own
  /// scale for its size).
  RectF Resolve(const RectF& parent, float scale) const;

 private:
  friend class UiSystem;

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _anchoredPosition{};
  Vec2 _sizeDelta{100.0f, 100.0f};
  Vec2 _pivot{0.5f, 0.5f};
  float _scale = 1.0f;
  RectF _screenRect{};
};

/// Marks the root of a screen-space user-interface layer covering the whole window.
/// Canvases draw over the cameras, lower sortOrder first.
class Canvas : public Cloneable<Canvas> {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;

  int sortOrder() const { return _sortOrder; }
  void sortOrder(int value) { _sortOrder = value; }
  /// Multiplies every position, size and font size below (default 1).
  float scaleFactor() const { return _scaleFactor; }
  void scaleFactor(float value) { _scaleFactor = value; }

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  int _sortOrder = 0;
  float _scaleFactor = 1.0f;
};

}  // namespace kolo::engine
