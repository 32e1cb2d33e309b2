/*
 * Turns pointer events and a mapped keyboard key into three flags that Update reads each frame to
 * raise onPress. A click raises onClick at once and leaves _isClicked for a later Update, so a tap
 * that begins and ends between two frames still gives one onPress. Awake finds the button and
 * caption, and later state changes recolour or repaint them.
 */
#include "flow/on_press_button.hpp"

#include "engine/button.hpp"
#include "engine/clone_map.hpp"
#include "engine/image.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "presentation/global_audio_source.hpp"

namespace kolo {

namespace {
constexpr float kClickVolume = 0.4f;
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void OnPressButton::Awake() {
  _button = object().GetComponent<engine::Button>();
  _slaveText = object().GetComponentInChildren<engine::Text>(true);
  if (_button != nullptr) {
    // Interatable may have been called before Awake, when just the field could store the value;
    // the button receives it here.
    _button->interactable(_interatable);
    // The handlers reach this component through its object, which outlives the button's
    // subscriptions (both die with the object).
    _button->onClick.Add([this] { OnClicked(); });
    _button->onPointerEnter.Add([this] { _isPressed = true; });
    _button->onPointerExit.Add([this] { _isPressed = false; });
  }
  ColourCaption();
  ShowLook();
}

void OnPressButton::Interatable(bool value) {
  _interatable = value;
  _isClicked = false;
  _isPressed = false;
  _isKeyHeld = false;
  if (_button != nullptr) _button->interactable(value);
  ColourCaption();
  ShowLook();
}

void OnPressButton::SetLooks(engine::Image* face, std::optional<engine::Sprite> normal,
                             std::optional<engine::Sprite> pressed,
                             std::optional<engine::Sprite> disabled) {
  _face = face;
  _normalLook = normal;
  _pressedLook = pressed;
  _disabledLook = disabled;
  ShowLook();
}

bool OnPressButton::WidgetAllows() const {
  return _button == nullptr || _button->interactable();
}

void OnPressButton::OnClicked() {
  if (!onClick.empty() && WidgetAllows()) {
    if (_sound != nullptr) {
      PlayOneShotThroughGlobalSource(_sound, kClickVolume);
    }
    onClick.Raise();
  }
  // Set even when onClick has no handler, so a key bound through onPress alone still gets its
  // raise from a click.
  _isClicked = true;
}

void OnPressButton::KeyboardDown() {
  if (_button != nullptr) {
    _button->Click();
  } else {
    OnClicked();
  }
  // The click may have changed screens and so this key's state: hold only if still on.
  _isKeyHeld = WidgetAllows();
}

bool OnPressButton::LooksPressed() const {
  return (_isPressed || _isKeyHeld) && WidgetAllows();
}

void OnPressButton::Update(float frameSeconds) {
  static_cast<void>(frameSeconds);
  if ((_isPressed || _isClicked || _isKeyHeld) && WidgetAllows()) {
    onPress.Raise();
    // Cleared here so that one click gives one raise, while the pointer and keyboard holds keep
    // raising until released or cancelled.
    _isClicked = false;
  }
  ShowLook();
}

void OnPressButton::ColourCaption() {
  if (_slaveText == nullptr) return;
  const bool enabled = _button != nullptr && _button->interactable();
  _slaveText->color(enabled ? kWhite : kDisabledCaption);
}

void OnPressButton::ShowLook() {
  if (_face == nullptr) return;
  if (!WidgetAllows()) {
    _face->sprite(_disabledLook ? _disabledLook : _normalLook);
  } else if (LooksPressed()) {
    _face->sprite(_pressedLook ? _pressedLook : _normalLook);
  } else {
    _face->sprite(_normalLook);
  }
}

void OnPressButton::RemapReferences(const engine::CloneMap& map) {
  // The button and caption are not mapped because Awake looks them up from the component's own
  // object.
  map.Remap(_face);
}

}  // namespace kolo
