#pragma once

#include <new>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kolo {

/// Deepest nesting of arrays and objects a reader of outside JSON accepts by default. Our
/// own files nest a few levels; a parser's tree of deeper input costs far more memory
/// than its text.
inline constexpr int kMaxJsonDepth = 64;

/// Outcome of `ParseBoundedJson`: the document, or why there is none.
template <class Json>
struct BoundedJson {
  std::optional<Json> value;  ///< nullopt exactly when `error` is set
  std::string error;          ///< the parser's message (may quote raw input bytes), or
                              ///< "nested deeper than N levels", or "out of memory"
};

/// Empty when no array or object in `text` opens more than `maxDepth` levels deep,
/// counting brackets outside strings; else "nested deeper than <maxDepth> levels". Reads
/// each byte once and allocates only for its answer.
std::string CheckJsonDepth(std::string_view text, int maxDepth = kMaxJsonDepth);

/// Parses `text` as one JSON document (nlohmann::json or nlohmann::ordered_json) when its
/// nesting is within `maxDepth`; deeper input is refused before any tree is built, so
/// refusing it costs no memory. A parse error and running out of memory while building the
/// tree both give a failed result. Never throws.
template <class Json = nlohmann::json>
BoundedJson<Json> ParseBoundedJson(std::string_view text, int maxDepth = kMaxJsonDepth) {
  BoundedJson<Json> result;
  try {
    result.error = CheckJsonDepth(text, maxDepth);
    if (!result.error.empty()) return result;
    result.value.emplace(Json::parse(text.begin(), text.end()));
  } catch (const typename Json::exception& e) {
    result.value.reset();
    result.error = e.what();
  } catch (const std::bad_alloc&) {
    result.value.reset();
    result.error = "out of memory";
  }
  return result;
}

}  // namespace kolo
