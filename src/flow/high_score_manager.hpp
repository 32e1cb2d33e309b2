#pragma once

#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "flow/high_score_data.hpp"

namespace kolo {

class PreferenceStore;

/// The top-ten high-score table in the preference store: the current table as JSON under
/// HIGH_SCORE_KEY, and under HIGH_SCORE_KEY_BACKUP the table as it was before the latest
/// save. Every write is followed by a flush. Holds a pointer to the store, which must
/// outlive it. Main thread only.
class HighScoreManager final : public engine::Cloneable<HighScoreManager> {
 public:
  static constexpr std::string_view HIGH_SCORE_KEY = "HIGH_SCORE_KEY";
  static constexpr std::string_view HIGH_SCORE_KEY_BACKUP = "HIGH_SCORE_KEY_BACKUP";
  /// Rows kept after an addition.
  static constexpr std::size_t kMaxRows = 10;

  explicit HighScoreManager(PreferenceStore& store) : _store(&store) {}
  HighScoreManager(const HighScoreManager&) = default;

  /// Reads the table (LoadHighScores) when created.
  void Awake() override;

  /// Best first; at most kMaxRows once anything has been added.
  const std::vector<HighScoreData>& HighScores() const { return _highScores; }

  /// The stored table: HIGH_SCORE_KEY's when it reads as a table with a list. Otherwise
  /// the backup's text is first copied over HIGH_SCORE_KEY (even when it is empty) and
  /// flushed, and the backup's list is returned when it reads as one; else an empty list.
  std::vector<HighScoreData> LoadHighScores();

  /// Appends `data`, sorts best first (not stable), keeps the first kMaxRows rows and
  /// saves, also when the new row fell off the end.
  void TryAdd(const HighScoreData& data);

  /// Moves the stored table to the backup key and stores the current one, then flushes.
  /// Returns false when the flush failed (the store has logged why).
  bool Save();

  /// Empties the table and stores the empty string under both keys, then flushes.
  void Clear();

 private:
  PreferenceStore* _store;
  std::vector<HighScoreData> _highScores;
};

}  // namespace kolo
