#include "presentation/simple_selection_popup_controller.hpp"

#include "engine/button.hpp"
#include "engine/clone_map.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"

namespace kolo {

SimpleSelectionPopupController::SimpleSelectionPopupController(
    const SimpleSelectionPopupController& other)
    : Cloneable(other),
      _titleText(other._titleText),
      _text(other._text),
      _confirmButton(other._confirmButton),
      _cancelButton(other._cancelButton) {}

void SimpleSelectionPopupController::widgets(engine::Text* titleText, engine::Text* text,
                                             engine::Button* confirmButton,
                                             engine::Button* cancelButton) {
  _titleText = titleText;
  _text = text;
  _confirmButton = confirmButton;
  _cancelButton = cancelButton;
}

void SimpleSelectionPopupController::Awake() {
  if (_confirmButton != nullptr) _confirmButton->onClick.Add([this] { OnConfirm(); });
  if (_cancelButton != nullptr) _cancelButton->onClick.Add([this] { OnCancel(); });
}

engine::SceneObject& SimpleSelectionPopupController::ShowPopup(const std::string& titleText,
                                                               const std::string& text,
                                                               Action onConfirm, Action onCancel) {
  // The copy takes the template's local position, scale and rotation.
  engine::SceneObject& copy = scene().Instantiate(object(), object().parent());
  auto* controller = copy.GetComponent<SimpleSelectionPopupController>();
  controller->Init(titleText, text, std::move(onConfirm), std::move(onCancel));
  copy.SetActive(true);
  return copy;
}

void SimpleSelectionPopupController::Init(const std::string& titleText, const std::string& text,
                                          Action onConfirm, Action onCancel) {
  if (_titleText != nullptr) _titleText->text(titleText);
  if (_text != nullptr) _text->text(text);
  _confirmAction = std::move(onConfirm);
  _cancelAction = std::move(onCancel);
}

void SimpleSelectionPopupController::OnConfirm() {
  if (object().isDestroyed()) return;  // one answer per pop-up, even from two clicks a frame
  if (_confirmAction) _confirmAction();
  scene().Destroy(object());
}

void SimpleSelectionPopupController::OnCancel() {
  if (object().isDestroyed()) return;
  if (_cancelAction) _cancelAction();
  scene().Destroy(object());
}

void SimpleSelectionPopupController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_titleText);
  map.Remap(_text);
  map.Remap(_confirmButton);
  map.Remap(_cancelButton);
}

}  // namespace kolo
