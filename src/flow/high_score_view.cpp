#include "flow/high_score_view.hpp"

#include "engine/clone_map.hpp"
#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "flow/high_score_manager.hpp"
#include "i18n/translations.hpp"

namespace kolo {

std::string HighScoreView::BuildText(const HighScoreManager* manager) {
  std::string text;
  for (std::size_t i = 0; i < HighScoreManager::kMaxRows; ++i) {
    text += std::to_string(i) + ". ";
    if (manager != nullptr && i < manager->HighScores().size()) {
      const HighScoreData& row = manager->HighScores()[i];
      // TRANSLATORS: a row of the high-score table, after its number ("3. ").
      text += Fill(Tr("Score {0} Level {1}"), row.score, row.level);
    }
    text += "\n";
  }
  return text;
}

void HighScoreView::Refresh() {
  if (_text != nullptr) _text->text(BuildText(_highScoreManager));
}

void HighScoreView::LateUpdate(float) {
  // LateUpdate runs only while the panel is visible, so a gap in the frame numbers
  // means it was hidden and has just been shown again.
  const std::uint64_t frame = engine().frameCount();
  if (_lastShownFrame == 0 || frame != _lastShownFrame + 1) Refresh();
  _lastShownFrame = frame;
}

void HighScoreView::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_highScoreManager);
  map.Remap(_text);
}

}  // namespace kolo
