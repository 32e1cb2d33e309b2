/*
 * Shows one page by activating its scene object and deactivating the others, with both page turns
 * wrapping through the modulo in ShowPage.
 */
#include "flow/paged_panel.hpp"

#include "engine/clone_map.hpp"
#include "engine/scene_object.hpp"

namespace kolo {

void PagedPanel::Wire(std::vector<engine::SceneObject*> pages) {
  _pages = std::move(pages);
  ShowPage(0);
}

void PagedPanel::ShowPage(std::size_t index) {
  if (_pages.empty()) return;
  _page = index % _pages.size();
  for (std::size_t i = 0; i < _pages.size(); ++i) {
    if (_pages[i] != nullptr) _pages[i]->SetActive(i == _page);
  }
}

void PagedPanel::NextPage() {
  ShowPage(_page + 1);
}

void PagedPanel::PreviousPage() {
  // The count is added before subtracting because the index is unsigned: with 3 pages, page 0
  // gives 0 + 3 - 1 = 2.
  if (!_pages.empty()) ShowPage(_page + _pages.size() - 1);
}

void PagedPanel::RemapReferences(const engine::CloneMap& map) {
  for (engine::SceneObject*& page : _pages)
    page = map.Map(page);
}

}  // namespace kolo
