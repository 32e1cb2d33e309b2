#pragma once

#include "engine/component.hpp"
#include "i18n/translations.hpp"

namespace kolo::engine {
class SceneObject;
}  // namespace kolo::engine

namespace kolo::app {

class UiBuilder;

/// The "Paused" caption across the game view while the application is paused (the
/// window lost its focus or was minimised): the level then takes no step, and a player
/// who comes back sees why nothing moved.
class PauseCaption : public engine::Cloneable<PauseCaption> {
 public:
  static constexpr const char* kText = TrLater("Paused");

  PauseCaption() = default;
  PauseCaption(const PauseCaption&) = default;

  /// Scene set-up: the element shown while paused (hidden at once).
  void Wire(engine::SceneObject* caption);
  engine::SceneObject* caption() const { return _caption; }

  void LateUpdate(float frameSeconds) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::SceneObject* _caption = nullptr;
};

/// Builds the caption over the game view of `face` (drawn above the view and its
/// cards) and the component that shows it, on `face`.
PauseCaption& BuildPauseCaption(const UiBuilder& ui, engine::SceneObject& face);

}  // namespace kolo::app
