/*
 * Paints one menu entry's image and text from a stored highlight flag. Setup ends by repainting
 * with the flag already held, so a state set before the colours arrive still shows.
 */
#include "flow/menu_selection.hpp"

#include "engine/clone_map.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"

namespace kolo {

void MenuSelection::Setup(engine::Image* mainImage, engine::Text* mainText,
                          engine::Color selectImage, engine::Color selectText,
                          engine::Color nonSelectImage, engine::Color nonSelectText) {
  _mainImage = mainImage;
  _mainText = mainText;
  _selectImageColor = selectImage;
  _selectTextColor = selectText;
  _nonSelectImageColor = nonSelectImage;
  _nonSelectTextColor = nonSelectText;
  SetSelectedState(_selected);
}

void MenuSelection::SetSelectedState(bool selected) {
  _selected = selected;
  if (_mainImage != nullptr) _mainImage->color(selected ? _selectImageColor : _nonSelectImageColor);
  if (_mainText != nullptr) _mainText->color(selected ? _selectTextColor : _nonSelectTextColor);
}

// A copied entry starts with the source's widget pointers; left unmapped, it would recolour the
// source.
void MenuSelection::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_mainImage);
  map.Remap(_mainText);
}

}  // namespace kolo
