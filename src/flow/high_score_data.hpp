#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolo {

/// One row of the high-score table. Rows the game adds have `time` 0.
struct HighScoreData {
  int score = 0;
  /// The level reached.
  int level = 0;
  int time = 0;

  /// -1, 0 or 1: by score, then by level, then by time reversed (less time is better).
  /// Sorting with b.CompareTo(a) puts the best row first.
  int CompareTo(const HighScoreData& other) const;
  friend bool operator==(const HighScoreData&, const HighScoreData&) = default;
};

/// The stored form of the table: the object {"datas":[...]}. A missing or null
/// "datas" reads as no list.
struct HighScoreDatas {
  std::optional<std::vector<HighScoreData>> datas;
};

/// Compact JSON of the table: {"datas":[{"score":..,"level":..,"time":..},...]}; an
/// absent list is written as [].
std::string HighScoreDatasToJson(const HighScoreDatas& table);

/// The table read from JSON text, or nullopt when the text is empty, too long
/// (kMaxHighScoreJsonBytes), nested too deep, not JSON, or not of the table's shape:
/// the top level must be an object; "datas", when present and not null, an array of
/// objects whose "score", "level" and "time", when present, are integers of int range.
/// A missing key leaves the field at its default.
std::optional<HighScoreDatas> HighScoreDatasFromJson(std::string_view text);

/// Longest table text that is read at all (ten rows take about 400 bytes).
inline constexpr std::size_t kMaxHighScoreJsonBytes = 64 * 1024;

}  // namespace kolo
