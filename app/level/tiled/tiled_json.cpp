/*
 * Looks up and converts members of a parsed Tiled document, with null or nullopt for what does not
 * fit. The lookups return pointers into the document and the converters accept null, so calls can
 * be chained without checks in between.
 */
#include "tiled/tiled_json.hpp"

#include "store/line_text.hpp"

namespace kolo::level::tiled {

// The pointer stays valid only while the document lives and is not changed.
const Json* Member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const Json* Property(const Json& element, std::string_view name) {
  const Json* properties = Member(element, "properties");
  if (properties == nullptr) return nullptr;
  if (properties->is_object()) return Member(*properties, name);
  if (!properties->is_array()) return nullptr;
  // The first entry with the name decides; if it has no "value", the answer is null. Malformed
  // entries are passed over.
  for (const Json& p : *properties) {
    const Json* key = Member(p, "name");
    if (key != nullptr && key->is_string() && key->get_ref<const std::string&>() == name) {
      return Member(p, "value");
    }
  }
  return nullptr;
}

std::optional<int64_t> Integer(const Json* value, int64_t lo, int64_t hi) {
  if (value == nullptr || !value->is_number_integer()) return std::nullopt;
  if (value->is_number_unsigned()) {
    const auto u = value->get<uint64_t>();
    // Refused before the cast: 18446744073709551615 would otherwise turn into -1 and could pass
    // the range test.
    if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    const auto v = static_cast<int64_t>(u);
    return v >= lo && v <= hi ? std::optional<int64_t>(v) : std::nullopt;
  }
  const auto v = value->get<int64_t>();
  return v >= lo && v <= hi ? std::optional<int64_t>(v) : std::nullopt;
}

std::optional<double> Number(const Json* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<std::string> Text(const Json* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::string Quoted(std::string_view text) {
  constexpr size_t kMaxBytes = 60;
  return '"' + QuoteForLine(text, kMaxBytes) + '"';
}

}  // namespace kolo::level::tiled
