#pragma once

#include <string>

#include "presentation/popup_controller.hpp"

namespace kolo::engine {
class Button;
class SceneObject;
class Text;
}  // namespace kolo::engine

namespace kolo {

/// A pop-up with confirm and cancel, shown and closed as every PopupController is: each
/// copy runs the action of the button pressed (when set) and destroys itself.
class SimpleSelectionPopupController final
    : public engine::Cloneable<SimpleSelectionPopupController, PopupController> {
 public:
  SimpleSelectionPopupController() = default;
  /// A copy keeps the widgets, not the actions.
  SimpleSelectionPopupController(const SimpleSelectionPopupController& other);

  void widgets(engine::Text* titleText, engine::Text* text, engine::Button* confirmButton,
               engine::Button* cancelButton);

  /// Shows a new copy with these texts and actions (null actions are skipped); returns it.
  engine::SceneObject& ShowPopup(const std::string& titleText, const std::string& text,
                                 Action onConfirm, Action onCancel);
  /// Sets the texts (each only when its widget exists) and stores both actions.
  void Init(const std::string& titleText, const std::string& text, Action onConfirm,
            Action onCancel);
  void OnConfirm();
  void OnCancel();

  /// Binds the buttons to OnConfirm and OnCancel.
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Button* _confirmButton = nullptr;
  engine::Button* _cancelButton = nullptr;
  Action _confirmAction;
  Action _cancelAction;
};

}  // namespace kolo
