#pragma once

#include <functional>
#include <string>

#include "engine/component.hpp"

namespace kolo::engine {
class SceneObject;
class Text;
}  // namespace kolo::engine

namespace kolo {

/// Base of the pop-ups shown from a template: ShowPopup, called on the template (a hidden
/// scene object), shows a new copy of it under the template's parent; each copy runs the
/// action of the button pressed (when set) and destroys itself. The template itself is
/// never shown or destroyed.
class PopupController : public engine::Component {
 public:
  using Action = std::function<void()>;

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  PopupController() = default;
  /// A copy keeps the text widgets.
  PopupController(const PopupController& other)
      : engine::Component(other), _titleText(other._titleText), _text(other._text) {}

  void texts(engine::Text* titleText, engine::Text* text);
  /// A new copy of this object under its parent, still inactive; its components are
  /// awake. The copy takes the template's local position, scale and rotation.
  engine::SceneObject& InstantiateCopy();
  /// Sets both texts; a missing widget is skipped rather than crashed on.
  void ShowTexts(const std::string& titleText, const std::string& text);
  /// Runs `action` (when set) and destroys the pop-up; nothing once it is destroyed, so
  /// two clicks in one frame give one answer.
  void Answer(const Action& action);

 private:
  engine::Text* _titleText = nullptr;
  engine::Text* _text = nullptr;
};

}  // namespace kolo
