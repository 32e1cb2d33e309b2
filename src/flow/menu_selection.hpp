#pragma once

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace kolo::engine {
class Image;
class Text;
}  // namespace kolo::engine

namespace kolo {

/// One entry of the menu list: an image and a text whose colours show whether it is
/// the highlighted entry. Colours and widgets are set by scene set-up.
class MenuSelection : public engine::Cloneable<MenuSelection> {
 public:
  MenuSelection() = default;
  MenuSelection(const MenuSelection&) = default;

  /// Scene set-up: the widgets and the four colours.
  void Setup(engine::Image* mainImage, engine::Text* mainText, engine::Color selectImage,
             engine::Color selectText, engine::Color nonSelectImage, engine::Color nonSelectText);

  /// Stores the state and colours the image and the text to match (a missing widget is
  /// skipped).
  void SetSelectedState(bool selected);
  bool selected() const { return _selected; }

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Color _selectImageColor{};
  engine::Color _selectTextColor{};
  engine::Color _nonSelectImageColor{};
  engine::Color _nonSelectTextColor{};
  engine::Image* _mainImage = nullptr;
  engine::Text* _mainText = nullptr;
  bool _selected = false;
};

}  // namespace kolo
