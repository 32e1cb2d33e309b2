/*
 * Shows a one-button pop-up by copying a template. ShowPopup makes the copy, Init fills it, and a
 * press of the button goes through OnConfirm to the base class's Answer, which runs the stored
 * action and destroys the copy.
 */
#include "presentation/info_popup_controller.hpp"

#include <utility>

#include "engine/button.hpp"
#include "engine/clone_map.hpp"
#include "engine/scene_object.hpp"

namespace kolo {

InfoPopupController::InfoPopupController(const InfoPopupController& other)
    : Cloneable(other), _confirmButton(other._confirmButton) {}

void InfoPopupController::widgets(engine::Text* titleText, engine::Text* text,
                                  engine::Button* confirmButton) {
  texts(titleText, text);
  _confirmButton = confirmButton;
}

void InfoPopupController::Awake() {
  // The handler captures this, so each instance has to register its own; a copy's press then runs
  // the copy's action, not the template's.
  if (_confirmButton != nullptr) _confirmButton->onClick.Add([this] { OnConfirm(); });
}

engine::SceneObject& InfoPopupController::ShowPopup(const std::string& titleText,
                                                    const std::string& text, Action onConfirm) {
  engine::SceneObject& copy = InstantiateCopy();
  // The lookup needs no null check, since the copied object carries this very component. Texts and
  // action are set before activation, so the pop-up does not become active with the template's
  // texts.
  copy.GetComponent<InfoPopupController>()->Init(titleText, text, std::move(onConfirm));
  copy.SetActive(true);
  return copy;
}

void InfoPopupController::Init(const std::string& titleText, const std::string& text,
                               Action onConfirm) {
  ShowTexts(titleText, text);
  _confirmAction = std::move(onConfirm);
}

void InfoPopupController::OnConfirm() {
  Answer(_confirmAction);
}

void InfoPopupController::RemapReferences(const engine::CloneMap& map) {
  // The two text pointers are private to the base class, so only this call can remap them.
  PopupController::RemapReferences(map);
  map.Remap(_confirmButton);
}

}  // namespace kolo
