/*
 * Keeps the sorted score list in memory and mirrors it in two preference keys. Awake fills the
 * list from the store; TryAdd and Clear change it and write it back at once, so list and store
 * stay in step.
 */
#include "flow/high_score_manager.hpp"

#include <algorithm>
#include <string>

#include "store/preference_store.hpp"

namespace kolo {
namespace {

// A stored text that reads as a table with a list.
std::optional<std::vector<HighScoreData>> ReadList(std::string_view text) {
  std::optional<HighScoreDatas> table = HighScoreDatasFromJson(text);
  if (!table || !table->datas) return std::nullopt;
  return std::move(table->datas);
}

}  // namespace

void HighScoreManager::Awake() {
  _highScores = LoadHighScores();
}

std::vector<HighScoreData> HighScoreManager::LoadHighScores() {
  if (auto list = ReadList(_store->GetString(HIGH_SCORE_KEY))) return std::move(*list);
  // The main key cannot be used: the backup takes its place, even when it is empty.
  const std::string backup = _store->GetString(HIGH_SCORE_KEY_BACKUP);
  _store->SetString(HIGH_SCORE_KEY, backup);
  _store->Flush();
  if (auto list = ReadList(backup)) return std::move(*list);
  return {};
}

void HighScoreManager::TryAdd(const HighScoreData& data) {
  _highScores.push_back(data);
  // True when b ranks below a, which puts a first. Equal rows give false both ways, as std::sort
  // requires.
  std::sort(_highScores.begin(), _highScores.end(),
            [](const HighScoreData& a, const HighScoreData& b) { return b.CompareTo(a) < 0; });
  if (_highScores.size() > kMaxRows) _highScores.resize(kMaxRows);
  Save();
}

bool HighScoreManager::Save() {
  const std::string json = HighScoreDatasToJson(HighScoreDatas{_highScores});
  // Must come before the next line, which overwrites the text being backed up.
  _store->SetString(HIGH_SCORE_KEY_BACKUP, _store->GetString(HIGH_SCORE_KEY));
  _store->SetString(HIGH_SCORE_KEY, json);
  return _store->Flush();
}

void HighScoreManager::Clear() {
  _highScores.clear();
  _store->SetString(HIGH_SCORE_KEY, "");
  // The backup goes too, or LoadHighScores could bring the old table back from it.
  _store->SetString(HIGH_SCORE_KEY_BACKUP, "");
  _store->Flush();
}

}  // namespace kolo
