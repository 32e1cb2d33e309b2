#pragma once

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace kolo::engine {

/// A clickable element. A pointer (the mouse with a button held, or a finger) enters
/// the button when it comes down on it or slides onto it, and exits when it lifts or
/// slides off; a click is a press and a release on the same button. Enter, exit and
/// pointer-click events are raised whatever the enabled state; onClick only while
/// interactable. Subscriptions are not copied with a template.
class Button : public Cloneable<Button> {
 public:
  Button() = default;
  Button(const Button&) = default;

  bool interactable() const { return _interactable; }
  void interactable(bool value) { _interactable = value; }

  Event<> onClick;
  Event<> onPointerEnter;
  Event<> onPointerExit;
  Event<> onPointerClick;

  /// Delivers a click as a pointer would.
  void Click() {
    onPointerClick.Raise();
    if (_interactable && isActiveAndEnabled()) onClick.Raise();
  }

 private:
  bool _interactable = true;
};

}  // namespace kolo::engine
