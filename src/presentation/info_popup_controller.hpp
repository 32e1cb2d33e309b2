#pragma once

#include <string>

#include "presentation/popup_controller.hpp"

namespace kolo::engine {
class Button;
class SceneObject;
class Text;
}  // namespace kolo::engine

namespace kolo {

/// A pop-up with one button: shown and closed as every PopupController is.
class InfoPopupController final : public engine::Cloneable<InfoPopupController, PopupController> {
 public:
  InfoPopupController() = default;
  /// A copy keeps the widgets, not the action.
  InfoPopupController(const InfoPopupController& other);

  void widgets(engine::Text* titleText, engine::Text* text, engine::Button* confirmButton);

  engine::SceneObject& ShowPopup(const std::string& titleText, const std::string& text,
                                 Action onConfirm);
  /// Sets both texts (a missing widget is skipped) and stores the action.
  void Init(const std::string& titleText, const std::string& text, Action onConfirm);
  void OnConfirm();

  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Button* _confirmButton = nullptr;
  Action _confirmAction;
};

}  // namespace kolo
