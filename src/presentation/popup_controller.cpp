/*
 * Holds what the pop-ups share: copying the template, filling in the texts, and answering once.
 */
#include "presentation/popup_controller.hpp"

#include "engine/clone_map.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"

namespace kolo {

void PopupController::texts(engine::Text* titleText, engine::Text* text) {
  _titleText = titleText;
  _text = text;
}

engine::SceneObject& PopupController::InstantiateCopy() {
  return scene().Instantiate(object(), object().parent());
}

void PopupController::ShowTexts(const std::string& titleText, const std::string& text) {
  if (_titleText != nullptr) _titleText->text(titleText);
  if (_text != nullptr) _text->text(text);
}

void PopupController::Answer(const Action& action) {
  if (object().isDestroyed()) return;
  // The action may be a member of the pop-up itself, as in InfoPopupController, so it is run
  // before the object holding it is destroyed.
  if (action) action();
  scene().Destroy(object());
}

void PopupController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_titleText);
  map.Remap(_text);
}

}  // namespace kolo
