/*
 * Restacks the visible menu entries when wired and again in every LateUpdate, so an entry that is
 * shown or hidden later is followed without any call from the code that changed it.
 */
#include "menu_entry_layout.hpp"

#include "engine/rect_transform.hpp"
#include "engine/scene_object.hpp"

namespace kolo::app {

void MenuEntryLayout::Wire(const std::array<engine::SceneObject*, 4>& entries, float top,
                           float step) {
  _entries = entries;
  _top = top;
  _step = step;
  Apply();
}

void MenuEntryLayout::Apply() {
  int shown = 0;
  for (const engine::SceneObject* entry : _entries)
    if (entry != nullptr && entry->activeSelf()) ++shown;
  const auto rows = static_cast<float>(_entries.size());
  // Half of the unused height goes above the stack: with top 27, step 17 and three of four shown,
  // y starts at 27 + 1 * 17 / 2 = 35.5.
  float y = _top + (rows - static_cast<float>(shown)) * _step / 2.0f;
  for (engine::SceneObject* entry : _entries) {
    if (entry == nullptr || !entry->activeSelf()) continue;
    if (auto* rect = entry->GetComponent<engine::RectTransform>()) {
      const engine::Vec2 at = rect->anchoredPosition();
      // y counts down here but anchored positions count up, hence the minus; x is kept.
      rect->anchoredPosition({at.x, -y});
    }
    y += _step;
  }
}

void MenuEntryLayout::LateUpdate(float) {
  Apply();
}

}  // namespace kolo::app
