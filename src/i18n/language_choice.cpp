/*
 * Works out which catalogue folders to look in for the player's language. LanguagesToTry turns the
 * option or the locale variables into an ordered list of accepted names, and CatalogueNames widens
 * one such name into its folder spellings, from the full name down to the bare language. The
 * functions keep no state between calls, and only OfThisProcess reads the environment.
 */
#include "i18n/language_choice.hpp"

#include <cctype>
#include <cstdlib>

namespace kolo::i18n {
namespace {

constexpr std::size_t kMaxNameBytes = 64;

// An unset variable and an empty one both give an empty string, so an empty LC_ALL falls through
// to LC_MESSAGES.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

bool IsC(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX";
}

/// gettext's normal form of a codeset: "UTF-8" -> "utf8", "ISO-8859-1" -> "iso88591".
std::string NormalCodeset(std::string_view codeset) {
  std::string normal;
  bool digitsOnly = true;
  for (const char c : codeset) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      normal.push_back(static_cast<char>(std::tolower(u)));
      digitsOnly = false;
    } else if (std::isdigit(u)) {
      normal.push_back(c);
    }
  }
  // A codeset without letters gets a prefix: "8859-1" gives "88591", then "iso88591".
  if (digitsOnly) normal.insert(0, "iso");
  return normal;
}

/// A browser's "de-AT" as a locale's "de_AT" (only before a codeset or modifier).
std::string Posix(std::string_view name) {
  std::string posix(name);
  for (char& c : posix) {
    // The codeset keeps its hyphen: "de-AT.UTF-8" becomes "de_AT.UTF-8".
    if (c == '.' || c == '@') break;
    if (c == '-') c = '_';
  }
  return posix;
}

}  // namespace

LocaleEnvironment LocaleEnvironment::OfThisProcess() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

bool IsLanguageName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes ||
      !std::isalpha(static_cast<unsigned char>(name.front())))
    return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '_' && c != '.' && c != '@' && c != '-') return false;
  }
  return true;
}

bool IsSourceLanguage(std::string_view language) {
  if (language == "C" || language == "POSIX") return true;
  // Cuts at the first separator: "en_GB.UTF-8" gives "en", while "eng" stays whole and does not
  // match.
  const std::string_view ll = language.substr(0, language.find_first_of("_-.@"));
  return ll == "en";
}

std::vector<std::string> LanguagesToTry(const LocaleEnvironment& environment,
                                        const std::optional<std::string>& option) {
  std::string list;
  if (option && !option->empty()) {
    list = *option;
  } else {
    std::string locale = environment.lcAll;
    if (locale.empty()) locale = environment.lcMessages;
    if (locale.empty()) locale = environment.lang;
    // Tested before LANGUAGE is looked at, so LANG=C with LANGUAGE=de gives an empty list.
    if (IsC(locale)) return {};
    list = environment.language.empty() ? locale : environment.language;
  }
  std::vector<std::string> languages;
  // In "de-AT:fr" the parts start at 0 and 6 and give "de_AT" and "fr"; `at` then becomes 9, past
  // the 8 bytes, and the loop ends. IsLanguageName drops an empty part, as in "de::fr".
  for (std::size_t at = 0; at <= list.size();) {
    const std::size_t end = std::min(list.find(':', at), list.size());
    const std::string name = Posix(std::string_view(list).substr(at, end - at));
    if (IsLanguageName(name) || name == "C" || name == "POSIX") languages.push_back(name);
    at = end + 1;
  }
  return languages;
}

std::vector<std::string> CatalogueNames(std::string_view language) {
  // Split from the right: "de_AT.UTF-8@euro" gives "@euro", "UTF-8", "_AT" and "de". Modifier and
  // territory keep their leading sign, so they can be appended as they are, even when empty.
  const std::size_t at = language.find('@');
  const std::string_view modifier =
      at == std::string_view::npos ? std::string_view() : language.substr(at);
  const std::string_view base = language.substr(0, at);
  const std::size_t dot = base.find('.');
  const std::string_view codeset =
      dot == std::string_view::npos ? std::string_view() : base.substr(dot + 1);
  const std::string_view place = base.substr(0, dot);
  const std::size_t underscore = place.find('_');
  const std::string_view ll = place.substr(0, underscore);
  const std::string_view territory =
      underscore == std::string_view::npos ? std::string_view() : place.substr(underscore);
  std::vector<std::string> codesets;
  if (!codeset.empty()) {
    codesets.emplace_back(1, '.').append(codeset);
    std::string normal(1, '.');
    normal.append(NormalCodeset(codeset));
    if (normal != codesets.front()) codesets.push_back(std::move(normal));
  }
  // The empty codeset comes last, so the name without one follows the more exact spellings. It is
  // the only entry when the name has no codeset.
  codesets.emplace_back();
  std::vector<std::string> names;
  for (const std::string_view mod : {modifier, std::string_view()}) {
    for (const std::string_view terr : {territory, std::string_view()}) {
      for (const std::string& cs : codesets) {
        std::string name(ll);
        name.append(terr).append(cs).append(mod);
        bool seen = false;
        for (const std::string& earlier : names)
          seen = seen || earlier == name;
        if (!seen) names.push_back(std::move(name));
      }
      // Without a territory the second pass would only repeat the first; the same goes for the
      // modifier below.
      if (territory.empty()) break;
    }
    if (modifier.empty()) break;
  }
  return names;
}

}  // namespace kolo::i18n
