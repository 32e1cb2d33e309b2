#pragma once

#include <functional>
#include <string>

#include "engine/component.hpp"

namespace kolo::engine {
class Button;
class SceneObject;
class Text;
}  // namespace kolo::engine

namespace kolo {

/// A pop-up with one button: shown and closed as SimpleSelectionPopupController is.
class InfoPopupController final : public engine::Cloneable<InfoPopupController> {
 public:
  using Action = std::function<void()>;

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
  engine::Text* _titleText = nullptr;
  engine::Text* _text = nullptr;
  engine::Button* _confirmButton = nullptr;
  Action _confirmAction;
};

}  // namespace kolo
