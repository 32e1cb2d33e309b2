/*
 * Plays a clip when the button on the same object is clicked, through the global source or at a
 * point in the scene.
 */
#include "presentation/button_sound.hpp"

#include "engine/button.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "presentation/global_audio_source.hpp"

namespace kolo {

void ButtonSound::Awake() {
  _button = object().GetComponent<engine::Button>();
  if (_button != nullptr) _button->onPointerClick.Add([this] { OnPointerClick(); });
}

void ButtonSound::OnPointerClick() {
  if (_clip == nullptr) return;
  // A missing button does not silence the click, so a direct call still plays.
  if (_button != nullptr && !_button->interactable()) return;
  if (_usingGlobalAudioSource) {
    PlayOneShotThroughGlobalSource(_clip, _volume);
    return;
  }
  // Without a camera in the scene the sound plays at the origin.
  engine::Vec2 at{};
  if (auto* camera = scene().FindComponent<engine::Camera>()) at = camera->object().position();
  engine().audio().PlayClipAtPoint(_clip, at, 1.0f);
}

}  // namespace kolo
