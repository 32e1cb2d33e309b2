#include "presentation/info_popup_controller.hpp"

#include "engine/button.hpp"
#include "engine/clone_map.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"

namespace kolo {

InfoPopupController::InfoPopupController(const InfoPopupController& other)
    : Cloneable(other),
      _titleText(other._titleText),
      _text(other._text),
      _confirmButton(other._confirmButton) {}

void InfoPopupController::widgets(engine::Text* titleText, engine::Text* text,
                                  engine::Button* confirmButton) {
  _titleText = titleText;
  _text = text;
  _confirmButton = confirmButton;
}

void InfoPopupController::Awake() {
  if (_confirmButton != nullptr) _confirmButton->onClick.Add([this] { OnConfirm(); });
}

engine::SceneObject& InfoPopupController::ShowPopup(const std::string& titleText,
                                                    const std::string& text, Action onConfirm) {
  engine::SceneObject& copy = scene().Instantiate(object(), object().parent());
  copy.GetComponent<InfoPopupController>()->Init(titleText, text, std::move(onConfirm));
  copy.SetActive(true);
  return copy;
}

void InfoPopupController::Init(const std::string& titleText, const std::string& text,
                               Action onConfirm) {
  // Both widgets are expected; a missing one is skipped rather than crashed on.
  if (_titleText != nullptr) _titleText->text(titleText);
  if (_text != nullptr) _text->text(text);
  _confirmAction = std::move(onConfirm);
}

void InfoPopupController::OnConfirm() {
  if (object().isDestroyed()) return;
  if (_confirmAction) _confirmAction();
  scene().Destroy(object());
}

void InfoPopupController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_titleText);
  map.Remap(_text);
  map.Remap(_confirmButton);
}

}  // namespace kolo
