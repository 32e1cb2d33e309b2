#pragma once

#include <array>

#include "engine/component.hpp"

namespace kolo::engine {
class RectTransform;
class SceneObject;
}  // namespace kolo::engine

namespace kolo::app {

/// Stacks the menu's entries from `top`, `step` pixels apart, skipping the hidden ones
/// and centring the stack in the room the four take: without Continue the other three
/// move down half a step, so no empty row is left between the logo and New game.
/// Lives on the menu view (it only matters while that is shown).
class MenuEntryLayout : public engine::Cloneable<MenuEntryLayout> {
 public:
  MenuEntryLayout() = default;
  MenuEntryLayout(const MenuEntryLayout&) = default;

  /// Scene set-up: the entries, top to bottom, made by UiBuilder::Element; all must
  /// outlive this.
  void Wire(const std::array<engine::SceneObject*, 4>& entries, float top, float step);

  /// The stack as it should be now (also run every frame before drawing).
  void Apply();
  void LateUpdate(float frameSeconds) override;

 private:
  std::array<engine::SceneObject*, 4> _entries{};
  float _top = 0.0f;
  float _step = 0.0f;
};

}  // namespace kolo::app
