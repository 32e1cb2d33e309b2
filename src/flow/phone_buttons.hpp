#pragma once

#include <array>
#include <cstddef>

#include "engine/component.hpp"

namespace kolo {

class OnPressButton;

/// The handset's 21 keys, set by scene set-up. Screens own every key but the setting
/// key: each screen resets them when it is entered or left.
class PhoneButtons : public engine::Cloneable<PhoneButtons> {
 public:
  static constexpr std::size_t kKeyCount = 21;

  PhoneButtons() = default;
  PhoneButtons(const PhoneButtons&) = default;

  OnPressButton* selectButton = nullptr;
  OnPressButton* backButton = nullptr;
  OnPressButton* settingButton = nullptr;
  OnPressButton* exitButton = nullptr;
  OnPressButton* upButton = nullptr;
  OnPressButton* downButton = nullptr;
  OnPressButton* leftButton = nullptr;
  OnPressButton* rightButton = nullptr;
  OnPressButton* centerButton = nullptr;
  OnPressButton* number1Button = nullptr;
  OnPressButton* number2Button = nullptr;
  OnPressButton* number3Button = nullptr;
  OnPressButton* number4Button = nullptr;
  OnPressButton* number5Button = nullptr;
  OnPressButton* number6Button = nullptr;
  OnPressButton* number7Button = nullptr;
  OnPressButton* number8Button = nullptr;
  OnPressButton* number9Button = nullptr;
  OnPressButton* dotButton = nullptr;
  OnPressButton* number0Button = nullptr;
  OnPressButton* sharpButton = nullptr;

  /// The 21 keys in the order of the fields above (null where unset).
  std::array<OnPressButton*, kKeyCount> All() const;

  /// Every key but the setting key, in the order select, back, exit, up, down, left,
  /// right, center, 1 to 9, dot, 0, sharp: disabled, then stripped of its click
  /// handlers, then of its press handlers. The setting key keeps its state and bindings.
  void Reset();
};

}  // namespace kolo
