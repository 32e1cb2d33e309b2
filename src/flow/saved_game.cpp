/*
 * Keeps one game record as JSON under a single store key; saving and clearing flush at once and
 * return the flush's result, and HasSavedGame loads the whole record to answer.
 */
#include "flow/saved_game.hpp"

#include <string>

#include "level/save_data_json.hpp"

namespace kolo {

bool SavedGame::SaveData(const KoloSaveData& record) {
  store_.SetString(SAVE_KEY, SaveDataToJson(record));
  return store_.Flush();
}

std::optional<KoloSaveData> SavedGame::LoadSavedData() const {
  const std::string json = store_.GetString(SAVE_KEY);
  if (json.empty()) return std::nullopt;
  return SaveDataFromJson(json);
}

bool SavedGame::HasSavedGame() const {
  return LoadSavedData().has_value();
}

bool SavedGame::ClearSavedGame() {
  store_.DeleteKey(SAVE_KEY);
  return store_.Flush();
}

}  // namespace kolo
