/*
 * Lists the keypad's keys and, in Reset, strips them so the next screen can bind its own handlers.
 */
#include "flow/phone_buttons.hpp"

#include "flow/on_press_button.hpp"

namespace kolo {

std::array<OnPressButton*, PhoneButtons::kKeyCount> PhoneButtons::All() const {
  return {selectButton,  backButton,    settingButton, exitButton,    upButton,      downButton,
          leftButton,    rightButton,   centerButton,  number1Button, number2Button, number3Button,
          number4Button, number5Button, number6Button, number7Button, number8Button, number9Button,
          dotButton,     number0Button, sharpButton};
}

void PhoneButtons::Reset() {
  // The setting key is left out because SoundSettingButton adds its click handler once, in Start;
  // clearing it would leave the mute switch dead.
  OnPressButton* const keys[] = {selectButton,  backButton,    exitButton,    upButton,
                                 downButton,    leftButton,    rightButton,   centerButton,
                                 number1Button, number2Button, number3Button, number4Button,
                                 number5Button, number6Button, number7Button, number8Button,
                                 number9Button, dotButton,     number0Button, sharpButton};
  for (OnPressButton* key : keys) {
    if (key == nullptr) continue;
    // Disabling also clears the key's holds and pending click, so they do not carry over to
    // handlers added later.
    key->Interatable(false);
    key->onClick.Clear();
    key->onPress.Clear();
  }
}

}  // namespace kolo
