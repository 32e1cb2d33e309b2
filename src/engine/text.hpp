#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/math_types.hpp"
#include "engine/owned_texture.hpp"

namespace kolo::engine {

/// Text drawn in its element's rectangle, centred vertically, with the engine's font
/// (SDL2_ttf). Lines break at '\n', and also at the rectangle's width when wrap is on.
/// Rendered again only when the text, the size, the scale or the wrapping width changes;
/// the colour is applied at drawing.
class Text : public Cloneable<Text> {
 public:
  enum class Align { Left, Center, Right };

  Text() = default;
  Text(const Text& other)
      : Cloneable(other),
        text_(other.text_),
        color_(other.color_),
        fontSizePx_(other.fontSizePx_),
        align_(other.align_),
        raycastTarget_(other.raycastTarget_),
        wrap_(other.wrap_) {}

  const std::string& text() const { return text_; }
  void text(std::string value) { text_ = std::move(value); }
  Color color() const { return color_; }
  void color(Color value) { color_ = value; }
  int fontSizePx() const { return fontSizePx_; }
  void fontSizePx(int value) { fontSizePx_ = value; }
  Align alignment() const { return align_; }
  void alignment(Align value) { align_ = value; }
  /// Off by default: a caption lets pointer events through to what lies under it.
  bool raycastTarget() const { return raycastTarget_; }
  void raycastTarget(bool value) { raycastTarget_ = value; }
  /// Break lines at the rectangle's width (off by default: one line may overflow).
  bool wrap() const { return wrap_; }
  void wrap(bool value) { wrap_ = value; }

 private:
  friend class UiSystem;

  std::string text_;
  Color color_{};
  int fontSizePx_ = 14;
  Align align_ = Align::Center;
  bool raycastTarget_ = false;
  bool wrap_ = false;
  OwnedTexture rendered_;
  std::string renderedText_;
  int renderedSizePx_ = 0;
  int renderedWrapPx_ = 0;
};

}  // namespace kolo::engine
