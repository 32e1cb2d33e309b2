/*
 * Shows a two-button question by copying itself and letting the copy take the answer. ShowPopup
 * makes the copy, fills it through Init and then activates it; the copy's button handlers pass the
 * stored action to Answer in the base class.
 */
#include "presentation/simple_selection_popup_controller.hpp"

#include <utility>

#include "engine/button.hpp"
#include "engine/clone_map.hpp"
#include "engine/scene_object.hpp"

namespace kolo {

// The actions are left empty because they belong to one showing; Init supplies them for the copy.
SimpleSelectionPopupController::SimpleSelectionPopupController(
    const SimpleSelectionPopupController& other)
    : Cloneable(other), _confirmButton(other._confirmButton), _cancelButton(other._cancelButton) {}

void SimpleSelectionPopupController::widgets(engine::Text* titleText, engine::Text* text,
                                             engine::Button* confirmButton,
                                             engine::Button* cancelButton) {
  texts(titleText, text);
  _confirmButton = confirmButton;
  _cancelButton = cancelButton;
}

void SimpleSelectionPopupController::Awake() {
  // The handlers capture this instance, so the button fields must already point at this copy's
  // buttons, as RemapReferences arranges.
  if (_confirmButton != nullptr) _confirmButton->onClick.Add([this] { OnConfirm(); });
  if (_cancelButton != nullptr) _cancelButton->onClick.Add([this] { OnCancel(); });
}

engine::SceneObject& SimpleSelectionPopupController::ShowPopup(const std::string& titleText,
                                                               const std::string& text,
                                                               Action onConfirm, Action onCancel) {
  engine::SceneObject& copy = InstantiateCopy();
  auto* controller = copy.GetComponent<SimpleSelectionPopupController>();
  controller->Init(titleText, text, std::move(onConfirm), std::move(onCancel));
  // Activated last, so the copy has its texts and actions before it can be seen or pressed.
  copy.SetActive(true);
  return copy;
}

void SimpleSelectionPopupController::Init(const std::string& titleText, const std::string& text,
                                          Action onConfirm, Action onCancel) {
  ShowTexts(titleText, text);
  _confirmAction = std::move(onConfirm);
  _cancelAction = std::move(onCancel);
}

void SimpleSelectionPopupController::OnConfirm() {
  Answer(_confirmAction);
}

void SimpleSelectionPopupController::OnCancel() {
  Answer(_cancelAction);
}

void SimpleSelectionPopupController::RemapReferences(const engine::CloneMap& map) {
  // The base remaps its own references first; the buttons are known only here.
  PopupController::RemapReferences(map);
  map.Remap(_confirmButton);
  map.Remap(_cancelButton);
}

}  // namespace kolo
