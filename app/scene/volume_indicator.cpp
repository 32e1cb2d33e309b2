#include "volume_indicator.hpp"

#include <cmath>
#include <string>

#include "engine/clone_map.hpp"
#include "engine/image.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "flow/sound_setting_button.hpp"
#include "handset_layout.hpp"
#include "presentation/sound_controller.hpp"
#include "ui_builder.hpp"

namespace kolo::app {

namespace {

using engine::Color;
constexpr Color kBand = Color::FromBytes(16, 20, 28, 220);
constexpr Color kWhite = Color::FromBytes(255, 255, 255);
constexpr Color kLit = Color::FromBytes(242, 190, 60);
constexpr Color kUnlit = Color::FromBytes(84, 90, 104);
constexpr Color kMutedStep = Color::FromBytes(52, 56, 68);

}  // namespace

void VolumeIndicator::Wire(engine::SceneObject* band, engine::Text* label,
                           std::vector<engine::Image*> steps, const SoundSettingButton* mute) {
  _band = band;
  _label = label;
  _steps = std::move(steps);
  _mute = mute;
  if (_band != nullptr) _band->SetActive(false);
}

bool VolumeIndicator::shown() const {
  return _band != nullptr && _band->activeSelf();
}

int VolumeIndicator::Tenths() const {
  const SoundController* sound = SoundController::Instance();
  const float volume = sound != nullptr ? sound->Volume() : 1.0f;
  return static_cast<int>(std::lround(volume * static_cast<float>(kSteps)));
}

bool VolumeIndicator::Muted() const {
  return _mute != nullptr && _mute->isMute();
}

void VolumeIndicator::LateUpdate(float frameSeconds) {
  // The frame that quits still ends here, after the sound controller has gone: asking for
  // it then only logs that it is gone.
  if (_band == nullptr || _quitting) return;
  const int tenths = Tenths();
  const bool muted = Muted();
  // The first frame only learns the state the game started with: nothing changed yet.
  if (_seenTenths >= 0 && (tenths != _seenTenths || muted != _seenMuted)) Show(tenths, muted);
  _seenTenths = tenths;
  _seenMuted = muted;
  if (_secondsLeft <= 0.0f) return;
  _secondsLeft -= frameSeconds;
  if (_secondsLeft <= 0.0f) _band->SetActive(false);
}

void VolumeIndicator::Show(int tenths, bool muted) {
  _lit = muted ? 0 : tenths;
  if (_label != nullptr) _label->text(std::string(Tr(muted ? kMutedText : kVolumeText)));
  for (int i = 0; i < static_cast<int>(_steps.size()); ++i) {
    if (_steps[i] == nullptr) continue;
    _steps[i]->color(muted ? kMutedStep : (i < tenths ? kLit : kUnlit));
  }
  _secondsLeft = kShowSeconds;
  _band->SetActive(true);
}

void VolumeIndicator::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_band);
  map.Remap(_label);
  for (engine::Image*& step : _steps)
    map.Remap(step);
  map.Remap(_mute);
}

VolumeIndicator& BuildVolumeIndicator(const UiBuilder& ui, engine::SceneObject& face,
                                      const SoundSettingButton* mute) {
  using G = HandsetGeometry;
  constexpr float kHeight = 14.0f;
  constexpr float kStepW = 5.0f;
  constexpr float kStepGap = 2.0f;
  constexpr float kBarW = VolumeIndicator::kSteps * (kStepW + kStepGap) - kStepGap;
  engine::SceneObject& band =
      ui.Element("Volume", face, G::kScreen.x, G::kScreen.y + G::kScreen.h - kHeight - 2,
                 G::kScreen.w, kHeight);
  ui.Paint(band, kBand);
  // The words take what the bar leaves, so a longer wording still fits.
  const float barX = G::kScreen.w - kBarW - 5.0f;
  engine::Text& label = ui.Label(ui.Element("Label", band, 5, 0, barX - 9, kHeight), "", 8, kWhite,
                                 engine::Text::Align::Left);
  std::vector<engine::Image*> steps;
  constexpr float kBase = 2.0f;  // from the band's foot; the tallest step ends 1 below its top
  for (int i = 0; i < VolumeIndicator::kSteps; ++i) {
    // Rising a whole pixel a step, as a level meter does: no two steps alike.
    const float h = 2.0f + static_cast<float>(i);
    engine::SceneObject& step =
        ui.Element("Step", band, barX + i * (kStepW + kStepGap), kHeight - kBase - h, kStepW, h);
    steps.push_back(&ui.Paint(step, kUnlit));
  }
  auto& indicator = face.AddComponent<VolumeIndicator>();
  indicator.Wire(&band, &label, std::move(steps), mute);
  return indicator;
}

}  // namespace kolo::app
