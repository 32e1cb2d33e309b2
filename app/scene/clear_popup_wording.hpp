#pragma once

#include <array>
#include <cstddef>

#include "engine/component.hpp"
#include "flow/high_score_data.hpp"
#include "flow/high_score_manager.hpp"
#include "i18n/translations.hpp"

namespace kolo::engine {
class SceneObject;
class Text;
}  // namespace kolo::engine

namespace kolo::app {

/// Keeps the clear pop-up's line about the high-score table true. The controller shows
/// the pop-up and then offers the final row to the table, which keeps only the best
/// ten: so the table is remembered every frame the pop-up is hidden, and the frame it
/// appears the line says whether the table changed, that is whether the row made it.
/// Lives on an object that stays active while the game screen is up; allocates nothing
/// per frame.
class ClearPopupWording : public engine::Cloneable<ClearPopupWording> {
 public:
  /// The English of the two lines (shown in the player's language).
  static constexpr const char* kMadeIt =
      TrLater("You rolled through all eleven levels. Your score is in the high-score table.");
  static constexpr const char* kMissed =
      TrLater("You rolled through all eleven levels. Your score did not make the top ten.");

  ClearPopupWording() = default;
  ClearPopupWording(const ClearPopupWording&) = default;

  /// Scene set-up: the table, the pop-up and its line of text; all must outlive this.
  void Wire(const HighScoreManager* table, const engine::SceneObject* popup, engine::Text* line);

  void LateUpdate(float frameSeconds) override;

 private:
  void Remember();
  bool TableChanged() const;

  const HighScoreManager* _table = nullptr;
  const engine::SceneObject* _popup = nullptr;
  engine::Text* _line = nullptr;
  bool _shown = false;
  std::array<HighScoreData, HighScoreManager::kMaxRows> _rows{};
  std::size_t _rowCount = 0;
};

}  // namespace kolo::app
