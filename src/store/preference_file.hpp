#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kolo {

/// One stored preference: a string, a 32-bit int or a finite float.
using PreferenceValue = std::variant<std::string, int, float>;

/// Every stored preference by key. Keys and string values are valid UTF-8.
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

/// Outcome of reading a preference file: the values, or why the text is unreadable.
struct PreferenceFileResult {
  std::optional<PreferenceMap> values;  ///< nullopt when the text cannot be read
  std::string error;                    ///< one line of printable ASCII; empty when `values` is set
  /// The keys whose entries are not one string, int or float, in the file's order; they
  /// are left out of `values`.
  std::vector<std::string> dropped;
};

/// Text of a preference file holding `values`, keys sorted, indented by two spaces; in
/// short:
///
///     {
///       "kolo-preferences": 1,
///       "values": {
///         "MUTE_KEY": {"int": 1},
///         "SAVE_KEY": {"string": "..."},
///         "Volume": {"float": 0.5}
///       }
///     }
///
/// "kolo-preferences" is the format version (1). Each value is an object with exactly one
/// member naming its type: "string" (a JSON string), "int" (an integer written without
/// fraction or exponent, within 32 bits) or "float" (any JSON number within float range).
/// Expects every key and string to be valid UTF-8 and every float finite (the store
/// refuses anything else); never throws for such input.
std::string WritePreferenceFile(const PreferenceMap& values);

/// Reads the text of a preference file in the form that `WritePreferenceFile` writes
/// (whitespace and member order free, other top-level members ignored). An entry that is
/// not one string, int or float is left out and its key listed in `dropped`; any other
/// departure from the form makes the whole text unreadable. Nothing is dropped silently.
/// Never throws.
PreferenceFileResult ParsePreferenceFile(std::string_view text);

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points
/// past U+10FFFF). Embedded NUL bytes are allowed.
bool IsValidUtf8(std::string_view text);

}  // namespace kolo
