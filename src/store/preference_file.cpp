#include "store/preference_file.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include <nlohmann/json.hpp>

#include "store/bounded_json.hpp"
#include "store/line_text.hpp"

namespace kolo {
namespace {

using Json = nlohmann::json;

constexpr const char* kVersionKey = "kolo-preferences";
constexpr const char* kValuesKey = "values";
constexpr int kVersion = 1;

Json ValueToJson(const PreferenceValue& value) {
  Json entry = Json::object();
  if (const auto* text = std::get_if<std::string>(&value)) {
    entry["string"] = *text;
  } else if (const auto* number = std::get_if<int>(&value)) {
    entry["int"] = *number;
  } else {
    // Widened so that the shortest text that reads back as the same float is written.
    entry["float"] = static_cast<double>(std::get<float>(value));
  }
  return entry;
}

std::optional<int> ReadInt(const Json& number) {
  if (number.is_number_unsigned()) {
    const auto value = number.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(value);
  }
  if (number.is_number_integer()) {
    const auto value = number.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      return std::nullopt;
    }
    return static_cast<int>(value);
  }
  return std::nullopt;
}

std::optional<float> ReadFloat(const Json& number) {
  if (!number.is_number()) return std::nullopt;
  const double value = number.get<double>();
  // Checked before narrowing: converting a double outside float range is undefined.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

/// The value of one entry, or nullopt when the entry is not exactly one typed member.
std::optional<PreferenceValue> ReadEntry(const Json& entry) {
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  // Read through the iterator: the pair view of items() would dangle here.
  const auto member = entry.begin();
  const std::string& type = member.key();
  const Json& value = member.value();
  if (type == "string" && value.is_string()) return PreferenceValue{value.get<std::string>()};
  if (type == "int") {
    if (auto number = ReadInt(value)) return PreferenceValue{*number};
    return std::nullopt;
  }
  if (type == "float") {
    if (auto number = ReadFloat(value)) return PreferenceValue{*number};
  }
  return std::nullopt;
}

/// The reason as one line of printable ASCII: the parser quotes the bytes it stopped at.
PreferenceFileResult Unreadable(std::string error) {
  for (char& c : error) {
    if (c < 0x20 || c > 0x7e) c = '?';
  }
  return {std::nullopt, std::move(error), {}};
}

/// The values of a parsed preference file, or why it does not have the form.
PreferenceFileResult ReadFile(const Json& file) {
  if (!file.is_object()) return Unreadable("not a JSON object");
  const auto version = file.find(kVersionKey);
  if (version == file.end() || !version->is_number_integer() || *version != kVersion) {
    return Unreadable("no \"kolo-preferences\": 1 format marker");
  }
  const auto entries = file.find(kValuesKey);
  if (entries == file.end() || !entries->is_object()) {
    return Unreadable("no \"values\" object");
  }
  PreferenceFileResult result{PreferenceMap{}, {}, {}};
  for (const auto& [key, entry] : entries->items()) {
    auto value = ReadEntry(entry);
    // One entry that does not read costs that entry, not the saved game and the scores
    // beside it; the caller says which were left out.
    if (!value) {
      result.dropped.push_back(key);
      continue;
    }
    result.values->emplace(key, std::move(*value));
  }
  return result;
}

}  // namespace

std::string WritePreferenceFile(const PreferenceMap& values) {
  Json entries = Json::object();
  for (const auto& [key, value] : values)
    entries[key] = ValueToJson(value);
  Json file = Json::object();
  file[kVersionKey] = kVersion;
  file[kValuesKey] = std::move(entries);
  return file.dump(2) + "\n";
}

PreferenceFileResult ParsePreferenceFile(std::string_view text) {
  // The tree is kept in its holder, which releases it without allocating.
  BoundedJson<Json> parsed = ParseBoundedJson<Json>(text);
  if (!parsed.value) {
    if (parsed.error == "out of memory") return Unreadable(parsed.error);
    return Unreadable("not JSON: " + parsed.error);
  }
  try {
    return ReadFile(*parsed.value);
  } catch (const std::bad_alloc&) {
    return Unreadable("out of memory");
  }
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace kolo
