#pragma once

#include <cstddef>
#include <vector>

#include "engine/component.hpp"

namespace kolo::engine {
class SceneObject;
}  // namespace kolo::engine

namespace kolo {

/// A panel that shows one of its pages at a time (the tutorial). Opening the panel
/// shows the first page; up and down turn the pages, wrapping around.
class PagedPanel : public engine::Cloneable<PagedPanel> {
 public:
  PagedPanel() = default;
  PagedPanel(const PagedPanel&) = default;

  /// Scene set-up: the pages, in order (not owned).
  void Wire(std::vector<engine::SceneObject*> pages);

  /// Shows page `index` (taken modulo the page count) and hides the others.
  void ShowPage(std::size_t index);
  void NextPage();
  void PreviousPage();
  std::size_t page() const { return _page; }

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  std::vector<engine::SceneObject*> _pages;
  std::size_t _page = 0;
};

}  // namespace kolo
