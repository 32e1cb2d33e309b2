/*
 * Moves the record between the game and the preference store, leaving the text format to the JSON
 * converter.
 */
#include "level/saved_game/saved_game.hpp"

#include <string>

#include "level/saved_game/save_data_json.hpp"

namespace kolo {

bool SavedGame::SaveData(const KoloSaveData& record) {
  _store.SetString(SAVE_KEY, SaveDataToJson(record));
  return _store.Flush();
}

std::optional<KoloSaveData> SavedGame::LoadSavedData() const {
  const std::string json = _store.GetString(SAVE_KEY);
  if (json.empty()) return std::nullopt;
  return SaveDataFromJson(json);
}

bool SavedGame::HasSavedGame() const {
  // Parses the whole record, so text that cannot be read counts as no saved game.
  return LoadSavedData().has_value();
}

bool SavedGame::ClearSavedGame() {
  _store.DeleteKey(SAVE_KEY);
  return _store.Flush();
}

}  // namespace kolo
