#include "clear_popup_wording.hpp"

#include <algorithm>

#include "engine/scene_object.hpp"
#include "engine/text.hpp"

namespace kolo::app {

void ClearPopupWording::Wire(const HighScoreManager* table, const engine::SceneObject* popup,
                             engine::Text* line) {
  _table = table;
  _popup = popup;
  _line = line;
  Remember();
}

void ClearPopupWording::LateUpdate(float) {
  if (_table == nullptr || _popup == nullptr || _line == nullptr) return;
  const bool shown = _popup->activeInHierarchy();
  if (shown && !_shown) _line->text(std::string(Tr(TableChanged() ? kMadeIt : kMissed)));
  _shown = shown;
  if (!shown) Remember();
}

void ClearPopupWording::Remember() {
  if (_table == nullptr) return;
  const auto& rows = _table->HighScores();
  // A table read from a file holds at most the best ten as well, but nothing here may
  // trust that.
  _rowCount = std::min(rows.size(), _rows.size());
  std::copy_n(rows.begin(), _rowCount, _rows.begin());
}

bool ClearPopupWording::TableChanged() const {
  const auto& rows = _table->HighScores();
  if (rows.size() > _rows.size()) return true;
  return rows.size() != _rowCount || !std::equal(rows.begin(), rows.end(), _rows.begin());
}

}  // namespace kolo::app
