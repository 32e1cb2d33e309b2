#pragma once

#include <optional>
#include <string_view>

#include "level/saved_game/save_data.hpp"
#include "store/preference_store.hpp"

namespace kolo {

/// The saved game in the preference store: one `KoloSaveData` as JSON under `SAVE_KEY`.
/// Every write is followed by a flush, so what was saved survives a crash right after.
/// Holds a reference to the store, which must outlive it.
class SavedGame {
 public:
  /// Preference key of the saved-game JSON.
  static constexpr std::string_view SAVE_KEY = "SAVE_KEY";

  explicit SavedGame(PreferenceStore& store) : _store(store) {}

  /// Stores the JSON of `record` under `SAVE_KEY`, then flushes. Returns false when the
  /// flush failed (the store has logged why; the record stays in memory and a later flush
  /// may still write it).
  bool SaveData(const KoloSaveData& record);

  /// The record under `SAVE_KEY`, or nullopt when the key is absent, holds no string, is
  /// empty, or does not parse as a saved game. A value that does not parse is left in the
  /// store untouched until the next save or clear, and nothing is logged.
  std::optional<KoloSaveData> LoadSavedData() const;

  /// True when `LoadSavedData` gives a record.
  bool HasSavedGame() const;

  /// Deletes `SAVE_KEY`, then flushes. Returns false when the flush failed.
  bool ClearSavedGame();

 private:
  PreferenceStore& _store;
};

}  // namespace kolo
