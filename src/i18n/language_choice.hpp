#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolo::i18n {

/// The variables of the environment that choose the language of messages, as read at
/// the start (empty: unset).
struct LocaleEnvironment {
  std::string language;    ///< LANGUAGE: a list of languages, "de:fr"
  std::string lcAll;       ///< LC_ALL
  std::string lcMessages;  ///< LC_MESSAGES
  std::string lang;        ///< LANG

  /// This process's own variables.
  static LocaleEnvironment OfThisProcess();
};

/// The languages to look for a catalogue in, best first, as GNU gettext chooses them:
/// - `option` (--lang, a name or a list like LANGUAGE's) over everything;
/// - else the locale of messages, the first set of LC_ALL, LC_MESSAGES and LANG; when it
///   is unset, "C" or "POSIX", the game speaks English (LANGUAGE is not read then, as in
///   gettext), else LANGUAGE's list when it is set, else that locale's name.
/// A name is a POSIX locale name, ll[_CC][.codeset][@modifier] ("de_AT.UTF-8"); a
/// browser's "de-AT" is read as "de_AT". Names holding anything else (a '/', a leading
/// '.') are skipped: they would name files outside the catalogues' folder.
/// Unlike the C library, the player's locale need not be installed on the system: a
/// player who set LANG=de_DE.UTF-8 gets German either way.
std::vector<std::string> LanguagesToTry(const LocaleEnvironment& environment,
                                        const std::optional<std::string>& option);

/// The folders a catalogue of `language` may be in, most specific first, as gettext
/// tries them: "de_AT.UTF-8@euro" gives de_AT.UTF-8@euro, de_AT.utf8@euro, de_AT@euro,
/// de.UTF-8@euro, de.utf8@euro, de@euro, de_AT.UTF-8, de_AT.utf8, de_AT, de.UTF-8, de.utf8,
/// de (the codeset also in gettext's normal form: lower case, letters and digits only).
std::vector<std::string> CatalogueNames(std::string_view language);

/// Whether `language` is the one the game is written in: English ("en", "en_GB", ...), or
/// "C" or "POSIX" in a list. The search stops there: its texts are the game's own.
bool IsSourceLanguage(std::string_view language);

/// Whether `name` can name a language (and so a folder of catalogues): letters first,
/// then letters, digits and _ . @ - only, at most 64 bytes.
bool IsLanguageName(std::string_view name);

}  // namespace kolo::i18n
