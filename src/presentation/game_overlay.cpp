/*
 * Shows and hides one caption; a timed caption is closed by a routine that waits and then checks
 * that its own caption is still the current one.
 */
#include "presentation/game_overlay.hpp"

#include "engine/clone_map.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"

namespace kolo {

void GameOverlay::Show(const std::string& text, float time) {
  if (_text != nullptr) _text->text(text);
  object().SetActive(true);
  object().StopAllRoutines();
  // Show("A", 2) takes number 1 and a following Show("B", 0) takes 2. A timer still holding 1
  // would then find 2 and leave B on screen.
  const std::uint64_t number = ++_showNumber;
  if (time > 0.0f) object().StartRoutine(CloseAfter(time, number));
}

engine::Routine GameOverlay::CloseAfter(float seconds, std::uint64_t showNumber) {
  co_await engine::WaitSeconds{seconds};
  if (showNumber == _showNumber) Close();
}

void GameOverlay::Close() {
  if (_text != nullptr) _text->text("");
  object().SetActive(false);
}

bool GameOverlay::shown() const {
  return object().activeSelf();
}

void GameOverlay::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_text);
}

}  // namespace kolo
