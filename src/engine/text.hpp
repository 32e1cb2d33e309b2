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
        _text(other._text),
        _color(other._color),
        _fontSizePx(other._fontSizePx),
        _align(other._align),
        _raycastTarget(other._raycastTarget),
        _wrap(other._wrap) {}

  const std::string& text() const { return _text; }
  void text(std::string value) { _text = std::move(value); }
  Color color() const { return _color; }
  void color(Color value) { _color = value; }
  int fontSizePx() const { return _fontSizePx; }
  void fontSizePx(int value) { _fontSizePx = value; }
  Align alignment() const { return _align; }
  void alignment(Align value) { _align = value; }
  /// Off by default: a caption lets pointer events through to what lies under it.
  bool raycastTarget() const { return _raycastTarget; }
  void raycastTarget(bool value) { _raycastTarget = value; }
  /// Break lines at the rectangle's width (off by default: one line may overflow).
  bool wrap() const { return _wrap; }
  void wrap(bool value) { _wrap = value; }
  /// The letters' size as last drawn, in window pixels (0 x 0 before the first drawing):
  /// what the rectangle must hold for the text to stay inside it.
  int drawnWidthPx() const { return _rendered.width(); }
  int drawnHeightPx() const { return _rendered.height(); }

 private:
  friend class UiSystem;

  std::string _text;
  Color _color{};
  int _fontSizePx = 14;
  Align _align = Align::Center;
  bool _raycastTarget = false;
  bool _wrap = false;
  OwnedTexture _rendered;
  std::string _renderedText;
  int _renderedSizePx = 0;
  int _renderedWrapPx = 0;
};

}  // namespace kolo::engine
