#pragma once

// The game's words in the player's language. Every text a player reads goes through one
// of the functions below where it is set (never each frame): the English text is the key,
// and the catalogue in use gives its translation, or nothing, and then the English stands
// as written. Catalogues are compiled from po/<language>.po by msgfmt and installed as
// share/locale/<language>/LC_MESSAGES/kolo.mo; scripts/update-po.sh gathers the texts
// marked here (xgettext reads the calls of Tr, TrIn, TrPlural and TrLater).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "i18n/catalogue.hpp"

namespace kolo::i18n {

/// The catalogues' name: <folder>/<language>/LC_MESSAGES/kolo.mo.
inline constexpr std::string_view kDomain = "kolo";

/// The largest catalogue read.
inline constexpr std::size_t kMaxCatalogueBytes = 4u << 20;

/// What the search for a catalogue found.
struct FoundLanguage {
  /// The catalogue, or null: the game speaks English.
  std::shared_ptr<const Catalogue> catalogue;
  /// The name of its folder ("de"); empty for English.
  std::string name;
  std::filesystem::path file;
  /// One line for each catalogue found that could not be read (it is passed over).
  std::vector<std::string> problems;
};

/// The catalogue of the first of `languages` (LanguagesToTry) that has one under
/// `folder`, trying each language's names (CatalogueNames) in order. The search stops at
/// English (IsSourceLanguage): nothing is found then, and the game speaks English.
FoundLanguage FindLanguage(const std::filesystem::path& folder,
                           const std::vector<std::string>& languages);

/// The catalogue the game's words are looked up in from now on; null: English as written.
/// Texts already set keep the words they were given.
void UseCatalogue(std::shared_ptr<const Catalogue> catalogue);

/// The catalogue in use, or null.
const Catalogue* CatalogueInUse();

}  // namespace kolo::i18n

namespace kolo {

/// `english` in the player's language (valid until the catalogue in use changes).
std::string_view Tr(std::string_view english);

/// `english` as meant in `context` ("key" for a key's caption), for a text whose English
/// serves in two meanings.
std::string_view TrIn(std::string_view context, std::string_view english);

/// The form of a text that shows a count `n`: `one` or `many` in English, the language's
/// own plural forms elsewhere.
std::string_view TrPlural(std::string_view one, std::string_view many, std::uint64_t n);

/// Marks `english` for translation where it is written (a table of texts) and returns it
/// as it stands; Tr translates it where it is used.
constexpr const char* TrLater(const char* english) {
  return english;
}

/// TrLater for a text meant in `context`; TrIn(context, english) translates it.
constexpr const char* TrLaterIn(const char* context, const char* english) {
  static_cast<void>(context);
  return english;
}

/// `pattern` with {0}, {1}, ... replaced by `values` in their order of the arguments (a
/// translation may place them differently); any other brace stays as it is.
std::string FillIn(std::string_view pattern, const std::vector<std::string>& values);

namespace detail {
inline std::string AsText(std::string_view text) {
  return std::string(text);
}
inline std::string AsText(const char* text) {
  return std::string(text);
}
inline std::string AsText(const std::string& text) {
  return text;
}
template <class Number>
std::string AsText(Number number) requires std::is_integral_v<Number> {
  return std::to_string(number);
}
}  // namespace detail

/// FillIn with numbers and texts: Fill(Tr("Level {0}"), level).
template <class... Values>
std::string Fill(std::string_view pattern, const Values&... values) {
  return FillIn(pattern, {detail::AsText(values)...});
}

}  // namespace kolo
