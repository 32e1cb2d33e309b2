/*
 * Converts the high-score table to and from JSON and defines how two rows rank. Reading is strict
 * about types and ranges but lenient about missing keys, and yields either a whole table or
 * nothing.
 */
#include "flow/high_score_data.hpp"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "store/bounded_json.hpp"

namespace kolo {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The table is three levels deep; anything much deeper is not a table.
constexpr int kMaxDepth = 8;

// A missing key leaves `out` alone; a value that is not an integer of int range fails.
bool ReadInt(const Json& row, const char* key, int& out) {
  const auto it = row.find(key);
  if (it == row.end()) return true;
  // Unsigned values are tested first because is_number_integer is true for them as well. Read as a
  // signed 64-bit number, 18446744073709551615 would become -1 and pass the range check below.
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(value);
    return true;
  }
  if (!it->is_number_integer()) return false;
  const auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

bool ReadRow(const Json& json, HighScoreData& row) {
  return json.is_object() && ReadInt(json, "score", row.score) &&
         ReadInt(json, "level", row.level) && ReadInt(json, "time", row.time);
}

}  // namespace

int HighScoreData::CompareTo(const HighScoreData& other) const {
  if (score != other.score) return score < other.score ? -1 : 1;
  if (level != other.level) return level < other.level ? -1 : 1;
  // The comparison is turned round here: with score and level equal, a time of 30 against 40 gives
  // 1, so the quicker row ranks higher.
  if (time != other.time) return time > other.time ? -1 : 1;
  return 0;
}

std::string HighScoreDatasToJson(const HighScoreDatas& table) {
  // Created explicitly as an array, since a default JSON value would be written as null when there
  // are no rows.
  OrderedJson rows = OrderedJson::array();
  if (table.datas) {
    for (const HighScoreData& row : *table.datas)
      rows.push_back(OrderedJson{{"score", row.score}, {"level", row.level}, {"time", row.time}});
  }
  return OrderedJson{{"datas", std::move(rows)}}.dump();
}

std::optional<HighScoreDatas> HighScoreDatasFromJson(std::string_view text) {
  if (text.empty() || text.size() > kMaxHighScoreJsonBytes) return std::nullopt;
  const BoundedJson<Json> parsed = ParseBoundedJson<Json>(text, kMaxDepth);
  if (!parsed.value || !parsed.value->is_object()) return std::nullopt;
  const Json& json = *parsed.value;
  HighScoreDatas table;
  const auto datas = json.find("datas");
  // Still a valid result, but with datas unset; callers can tell it from both nullopt and an empty
  // list.
  if (datas == json.end() || datas->is_null()) return table;
  if (!datas->is_array()) return std::nullopt;
  std::vector<HighScoreData> rows(datas->size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // One bad row rejects the whole text, so the partly filled rows never leave this function.
    if (!ReadRow((*datas)[i], rows[i])) return std::nullopt;
  }
  table.datas = std::move(rows);
  return table;
}

}  // namespace kolo
