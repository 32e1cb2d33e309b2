/*
 * Turns one table of key descriptions into the handset's keypad. BuildKeypad walks the table in
 * order: a key's index sets its place in the grid, and its row names the PhoneButtons member that
 * receives the finished button. Once the loop is done, the setting key is read back from its
 * member and given two sound icons and the switch behind them. The click sound is loaded once and
 * shared by all keys.
 */
#include "keypad_builder.hpp"

#include <array>
#include <string_view>

#include "engine/button.hpp"
#include "flow/on_press_button.hpp"
#include "flow/phone_buttons.hpp"
#include "flow/sound_setting_button.hpp"
#include "handset_layout.hpp"
#include "i18n/translations.hpp"

namespace kolo::app {

namespace {

constexpr engine::Color kInk = engine::Color::FromBytes(20, 20, 36);
// Multiplies the light key art into the dark face of the number keys.
constexpr engine::Color kNumberTint = engine::Color::FromBytes(92, 100, 120);
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// One row of the key table. `field` is a pointer to a PhoneButtons member, so one loop can store
// every key in its own place. A function key's `caption` is looked up in the translations when the
// key is built; a number key's is shown as it stands.
struct KeyLook {
  OnPressButton* PhoneButtons::*field;
  std::string_view name;
  std::string_view caption;
  std::string_view glyph;  ///< empty: a number key
};

// Row by row, three a row, as the keys sit on the handset.
// clang-format off
const std::array<KeyLook, PhoneButtons::kKeyCount> kKeys{{
    {&PhoneButtons::selectButton,  "Select", TrLaterIn("key", "Select"), "Sprites/UI/glyph_select"},
    {&PhoneButtons::upButton,      "Up",     TrLaterIn("key", "Up"),     "Sprites/UI/glyph_arrow_up"},
    {&PhoneButtons::backButton,    "Back",   TrLaterIn("key", "Back"),   "Sprites/UI/glyph_back"},
    {&PhoneButtons::leftButton,    "Left",   TrLaterIn("key", "Left"),   "Sprites/UI/glyph_arrow_left"},
    {&PhoneButtons::centerButton,  "Center", TrLaterIn("key", "OK"),     "Sprites/UI/glyph_centre"},
    {&PhoneButtons::rightButton,   "Right",  TrLaterIn("key", "Right"),  "Sprites/UI/glyph_arrow_right"},
    {&PhoneButtons::settingButton, "Setting", TrLaterIn("key", "Sound"), ""},
    {&PhoneButtons::downButton,    "Down",   TrLaterIn("key", "Down"),   "Sprites/UI/glyph_arrow_down"},
    {&PhoneButtons::exitButton,    "Exit",   TrLaterIn("key", "Exit"),   "Sprites/UI/glyph_exit"},
    {&PhoneButtons::number1Button, "1", "1", ""}, {&PhoneButtons::number2Button, "2", "2", ""},
    {&PhoneButtons::number3Button, "3", "3", ""}, {&PhoneButtons::number4Button, "4", "4", ""},
    {&PhoneButtons::number5Button, "5", "5", ""}, {&PhoneButtons::number6Button, "6", "6", ""},
    {&PhoneButtons::number7Button, "7", "7", ""}, {&PhoneButtons::number8Button, "8", "8", ""},
    {&PhoneButtons::number9Button, "9", "9", ""}, {&PhoneButtons::dotButton,     "Dot", ".", ""},
    {&PhoneButtons::number0Button, "0", "0", ""}, {&PhoneButtons::sharpButton,   "Sharp", "#", ""},
}};
// clang-format on

bool IsFunctionKey(const KeyLook& look, std::size_t index) {
  // The index decides for the Setting key: it sits at index 6 with an empty glyph, yet needs the
  // light face and the caption strip. From index 9 on every glyph is empty, so those keys come out
  // as number keys.
  return index < 9 || !look.glyph.empty();
}

/// The glyph area and the dark caption strip of a function key.
void DecorateFunctionKey(const UiBuilder& ui, engine::SceneObject& key, const KeyLook& look) {
  // The Setting key gets no picture here; MakeSoundSwitch later puts its icons in the same 12 x 12
  // spot.
  if (!look.glyph.empty()) ui.Picture(ui.Element("Glyph", key, 14, 3, 12, 12), look.glyph);
  engine::SceneObject& strip = ui.Element("Strip", key, 4, 17, 32, 8);
  ui.Paint(strip, kInk);
  ui.Label(ui.Fill("Caption", strip), std::string(TrIn("key", look.caption)), 6, kWhite);
}

OnPressButton& MakeKey(const UiBuilder& ui, engine::SceneObject& keypad, const KeyLook& look,
                       std::size_t index, const engine::AudioClip* click) {
  using G = HandsetGeometry;
  // Remainder and whole division give the grid cell: index 7 (Down) lands in column 1, row 2.
  const float x = (index % 3) * G::kKeyColumnStep;
  const float y = (index / 3) * G::kKeyRowStep;
  engine::SceneObject& key =
      ui.Element(std::string(look.name) + " Key", keypad, x, y, G::kKeyWidth, G::kKeyHeight);
  // The face catches the pointer for the whole key. Glyph and strip are painted without that, so a
  // press on them still reaches the key.
  engine::Image& face = ui.Paint(key, kWhite, true);
  key.AddComponent<engine::Button>();
  if (IsFunctionKey(look, index)) {
    DecorateFunctionKey(ui, key, look);
  } else {
    face.color(kNumberTint);
    ui.Label(ui.Element("Caption", key, 2, 2, 36, 22), std::string(look.caption), 13, kWhite);
  }
  // Added last: at its Awake it finds the button and the caption made above.
  auto& button = key.AddComponent<OnPressButton>();
  button.SetLooks(&face, ui.Sprite("Sprites/UI/key_normal"), ui.Sprite("Sprites/UI/key_pressed"),
                  ui.Sprite("Sprites/UI/key_disabled"));
  button.sound(click);
  return button;
}

SoundSettingButton& MakeSoundSwitch(const UiBuilder& ui, OnPressButton& key,
                                    PreferenceStore& store) {
  engine::SceneObject& on = ui.Element("Sound On", key.object(), 14, 3, 12, 12);
  ui.Picture(on, "Sprites/UI/sound_on");
  engine::SceneObject& off = ui.Element("Sound Off", key.object(), 14, 3, 12, 12);
  ui.Picture(off, "Sprites/UI/sound_off");
  // Both icons cover the same spot, so one of them has to start hidden.
  off.SetActive(false);
  auto& sound = key.object().AddComponent<SoundSettingButton>();
  sound.Wire(&key, &on, &off, &store);
  return sound;
}

}  // namespace

Keypad BuildKeypad(const UiBuilder& ui, engine::SceneObject& handset, PreferenceStore& store) {
  Keypad keypad;
  auto& buttons = handset.AddComponent<PhoneButtons>();
  keypad.phoneButtons = &buttons;
  const engine::AudioClip* click = ui.resources().LoadClip("Sounds/key_click");
  using G = HandsetGeometry;
  engine::SceneObject& keys =
      ui.Element("Keypad", handset, G::kKeypad.x, G::kKeypad.y, G::kKeypad.w, G::kKeypad.h);
  keypad.keys = &keys;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    OnPressButton& key = MakeKey(ui, keys, kKeys[i], i, click);
    // Each row must name a different member, or a later key would replace an earlier one. The
    // setting key's member must be filled before MakeSoundSwitch, which takes it by reference.
    buttons.*(kKeys[i].field) = &key;
  }
  keypad.soundSetting = &MakeSoundSwitch(ui, *buttons.settingButton, store);
  return keypad;
}

}  // namespace kolo::app
