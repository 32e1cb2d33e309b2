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

/// Empties `value` without allocating: containers are emptied from the innermost out, so
/// each element is destroyed while it holds nothing. The tree's own destructor moves the
/// children of a container onto a heap stack first, which fails, and terminates the
/// process, when memory has run out. Recursion is as deep as the nesting, which
/// `ParseBoundedJson` bounds.
template <class Json>
void TearDownJson(Json& value) noexcept {
  if (!value.is_array() && !value.is_object()) return;
  for (Json& child : value)
    TearDownJson(child);
  value.clear();
}

/// Outcome of `ParseBoundedJson`: the document, or why there is none. Releases the
/// document without allocating (see `TearDownJson`), so dropping a large one never fails
/// for want of memory; moving `*value` out gives up that guarantee.
template <class Json>
struct BoundedJson {
  std::optional<Json> value;  ///< nullopt exactly when `error` is set
  std::string error;          ///< the parser's message (may quote raw input bytes), or
                              ///< "nested deeper than N levels", or "out of memory"

  BoundedJson() = default;
  BoundedJson(BoundedJson&&) noexcept = default;
  BoundedJson& operator=(BoundedJson&&) noexcept = default;
  ~BoundedJson() {
    if (value) TearDownJson(*value);
  }
};

/// Empty when no array or object in `text` opens more than `maxDepth` levels deep,
/// counting brackets outside strings; else "nested deeper than <maxDepth> levels". Reads
/// each byte once and allocates only for its answer.
std::string CheckJsonDepth(std::string_view text, int maxDepth = kMaxJsonDepth);

/// Parses `text` as one JSON document (nlohmann::json or nlohmann::ordered_json) when its
/// nesting is within `maxDepth`; deeper input is refused before any tree is built, so
/// refusing it costs no memory. A parse error, and running out of memory while building
/// the tree, give a failed result; the part already built is released without allocating.
/// Never throws.
template <class Json = nlohmann::json>
BoundedJson<Json> ParseBoundedJson(std::string_view text, int maxDepth = kMaxJsonDepth) {
  BoundedJson<Json> result;
  // Built here rather than inside the parser, so that after a failure the partial tree is
  // still ours to tear down; the parser's own result would be destroyed while unwinding.
  Json root;
  try {
    result.error = CheckJsonDepth(text, maxDepth);
    if (!result.error.empty()) return result;
    nlohmann::detail::json_sax_dom_parser<Json> builder(root, /*allow_exceptions_=*/true);
    Json::sax_parse(text.begin(), text.end(), &builder);
    result.value.emplace(std::move(root));
    return result;
  } catch (const typename Json::exception& e) {
    TearDownJson(root);
    result.error = e.what();
  } catch (const std::bad_alloc&) {
    TearDownJson(root);
    result.error = "out of memory";
  }
  return result;
}

}  // namespace kolo
