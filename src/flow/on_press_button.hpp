#pragma once

#include <optional>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/sprite.hpp"

namespace kolo::engine {
class AudioClip;
class Button;
class Image;
class Text;
}  // namespace kolo::engine

namespace kolo {

/// One key of the handset's keypad: turns pointer touches (and the keyboard key mapped
/// to it) into a one-shot click event and a press event raised every frame while held.
///
/// At Awake it finds the engine button on its own object and its caption (the first text
/// among its children, inactive ones included) and subscribes to the button's click,
/// enter and exit events. The caption is white while the key is enabled, else grey at
/// half alpha. A key without a button behaves as always enabled.
class OnPressButton : public engine::Cloneable<OnPressButton> {
 public:
  /// The caption colour of a disabled key: grey 200/255 at alpha 128/255.
  static constexpr engine::Color kDisabledCaption{0.78431374f, 0.78431374f, 0.78431374f,
                                                  0.5019608f};

  OnPressButton() = default;
  OnPressButton(const OnPressButton&) = default;

  /// Raised every frame while the key is held, and once after each click.
  engine::Event<> onPress;
  /// Raised once per click (a press and a release on the key), only while enabled.
  engine::Event<> onClick;

  bool Interatable() const { return _interatable; }
  /// Enables or disables the key. Always clears the pending click and every hold, so
  /// changing the state cancels a hold in progress until the pointer enters again.
  void Interatable(bool value);

  /// Clip played (through the global audio source at 0.4) on each click with a handler.
  void sound(const engine::AudioClip* clip) { _sound = clip; }
  /// Optional faces of the key; when set, the key's image shows the one that fits.
  void SetLooks(engine::Image* face, std::optional<engine::Sprite> normal,
                std::optional<engine::Sprite> pressed, std::optional<engine::Sprite> disabled);

  /// The keyboard key mapped to this key went down: a click as a pointer gives one
  /// (nothing while disabled), and the key is held like a pointer resting on it until
  /// KeyboardUp. Only a fresh key down holds: a hold cancelled by a change of the
  /// enabled state does not come back while the keyboard key stays down.
  void KeyboardDown();
  /// The mapped keyboard key was released.
  void KeyboardUp() { _isKeyHeld = false; }

  /// Whether the key looks pressed now: held by a pointer or a keyboard key, and enabled.
  bool LooksPressed() const;
  engine::Button* button() const { return _button; }
  engine::Text* caption() const { return _slaveText; }

  void Awake() override;
  void Update(float frameSeconds) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  bool WidgetAllows() const;
  void OnClicked();
  void ColourCaption();
  void ShowLook();

  bool _isClicked = false;
  bool _isPressed = false;
  bool _isKeyHeld = false;
  bool _interatable = true;
  engine::Button* _button = nullptr;
  engine::Text* _slaveText = nullptr;
  const engine::AudioClip* _sound = nullptr;
  engine::Image* _face = nullptr;
  std::optional<engine::Sprite> _normalLook;
  std::optional<engine::Sprite> _pressedLook;
  std::optional<engine::Sprite> _disabledLook;
};

}  // namespace kolo
