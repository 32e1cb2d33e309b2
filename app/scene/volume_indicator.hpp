#pragma once

#include <vector>

#include "engine/component.hpp"
#include "i18n/translations.hpp"

namespace kolo {
class SoundSettingButton;
}  // namespace kolo

namespace kolo::engine {
class Image;
class SceneObject;
class Text;
}  // namespace kolo::engine

namespace kolo::app {

class UiBuilder;

/// Shows the sound's level for a moment whenever it changes, by a volume key, the sound
/// key or anything else: a band across the foot of the screen with "Volume" and a bar of
/// ten steps, or "Sound off" while muted. It watches the stored volume and the mute
/// switch after every frame's work, so it needs no word from whoever changed them.
class VolumeIndicator : public engine::Cloneable<VolumeIndicator> {
 public:
  /// The English of the two labels (shown in the player's language).
  static constexpr const char* kVolumeText = TrLater("Volume");
  static constexpr const char* kMutedText = TrLater("Sound off");
  /// How long the band stays after the last change, in seconds of frame time.
  static constexpr float kShowSeconds = 1.5f;
  static constexpr int kSteps = 10;

  VolumeIndicator() = default;
  VolumeIndicator(const VolumeIndicator&) = default;

  /// Scene set-up: the band (hidden at once), its label, its ten step images from the
  /// lowest up, and the mute switch (may be null: never muted). All must outlive this.
  void Wire(engine::SceneObject* band, engine::Text* label, std::vector<engine::Image*> steps,
            const SoundSettingButton* mute);

  bool shown() const;
  /// The label as shown, and how many steps are lit.
  const engine::Text* label() const { return _label; }
  int litSteps() const { return _lit; }

  void LateUpdate(float frameSeconds) override;
  /// The run is ending: the sound controller is going, and nothing is watched any more.
  void OnApplicationQuit() override { _quitting = true; }
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  /// The volume in tenths now, and whether muted.
  int Tenths() const;
  bool Muted() const;
  void Show(int tenths, bool muted);

  engine::SceneObject* _band = nullptr;
  engine::Text* _label = nullptr;
  std::vector<engine::Image*> _steps;
  const SoundSettingButton* _mute = nullptr;
  /// What was last seen; -1 before the first frame, which only takes note.
  int _seenTenths = -1;
  bool _seenMuted = false;
  int _lit = 0;
  float _secondsLeft = 0.0f;
  bool _quitting = false;
};

/// Builds the band over the foot of the screen of `face` (above the game view, the
/// menu and its panels) and the component that shows it, on `face`.
VolumeIndicator& BuildVolumeIndicator(const UiBuilder& ui, engine::SceneObject& face,
                                      const SoundSettingButton* mute);

}  // namespace kolo::app
