/*
 * Shows or hides one caption band by asking the engine each frame whether it is paused.
 * BuildPauseCaption makes the band and hands it to Wire, which hides it; from then on LateUpdate
 * keeps it in step.
 */
#include "pause_caption.hpp"

#include "engine/clone_map.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "handset_layout.hpp"
#include "ui_builder.hpp"

namespace kolo::app {

void PauseCaption::Wire(engine::SceneObject* caption) {
  _caption = caption;
  if (_caption != nullptr) _caption->SetActive(false);
}

void PauseCaption::LateUpdate(float frameSeconds) {
  static_cast<void>(frameSeconds);
  if (_caption == nullptr) return;
  const bool paused = engine().paused();
  // Touches the band just when the state has changed.
  if (_caption->activeSelf() != paused) _caption->SetActive(paused);
}

void PauseCaption::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_caption);
}

PauseCaption& BuildPauseCaption(const UiBuilder& ui, engine::SceneObject& face) {
  using G = HandsetGeometry;
  constexpr float kHeight = 16.0f;
  const float y = G::kScreen.y + (G::kScreen.h - kHeight) * 0.5f;
  engine::SceneObject& band = ui.Element("Paused", face, G::kScreen.x, y, G::kScreen.w, kHeight);
  ui.Paint(band, engine::Color::FromBytes(16, 20, 28, 220));
  ui.Label(ui.Fill("Text", band), std::string(Tr(PauseCaption::kText)), 10,
           engine::Color::FromBytes(255, 255, 255));
  // Sits on `face`, not on the band, so hiding the band leaves the component's own object active.
  auto& caption = face.AddComponent<PauseCaption>();
  caption.Wire(&band);
  return caption;
}

}  // namespace kolo::app
