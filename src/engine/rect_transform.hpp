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

  Vec2 anchorMin() const { return anchorMin_; }
  void anchorMin(Vec2 value) { anchorMin_ = value; }
  Vec2 anchorMax() const { return anchorMax_; }
  void anchorMax(Vec2 value) { anchorMax_ = value; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void anchoredPosition(Vec2 value) { anchoredPosition_ = value; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(Vec2 value) { sizeDelta_ = value; }
  Vec2 pivot() const { return pivot_; }
  void pivot(Vec2 value) { pivot_ = value; }

  /// Both anchors at one point of the parent, with a fixed size.
  void SetAnchored(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin_ = anchorMax_ = anchor;
    anchoredPosition_ = position;
    sizeDelta_ = size;
  }

  /// The rectangle in window pixels (y upward from the bottom) as of the last layout,
  /// which the engine runs before handling input and before drawing.
  RectF screenRect() const { return screenRect_; }

  /// Where this element lies inside a parent rectangle, at a canvas scale.
  RectF Resolve(const RectF& parent, float scale) const;

 private:
  friend class UiSystem;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100.0f, 100.0f};
  Vec2 pivot_{0.5f, 0.5f};
  RectF screenRect_{};
};

/// Marks the root of a screen-space user-interface layer covering the whole window.
/// Canvases draw over the cameras, lower sortOrder first.
class Canvas : public Cloneable<Canvas> {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;

  int sortOrder() const { return sortOrder_; }
  void sortOrder(int value) { sortOrder_ = value; }
  /// Multiplies every position, size and font size below (default 1).
  float scaleFactor() const { return scaleFactor_; }
  void scaleFactor(float value) { scaleFactor_ = value; }

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  int sortOrder_ = 0;
  float scaleFactor_ = 1.0f;
};

}  // namespace kolo::engine
