#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "i18n/translations.hpp"

namespace kolo::cli {

/// The way from an installed program's folder to its translations, as this build was
/// configured ("../share/locale" by default, and in the Debian package).
const char* LocaleFromProgram();

/// Where the browser build packs the translations into the page's data.
inline constexpr const char* kBrowserLocaleFolder = "/locale";

/// The folder of this program's translations: LocaleFromProgram() from the program's own
/// folder (in the build tree the catalogues are compiled to the same place); in the
/// browser, kBrowserLocaleFolder.
std::filesystem::path ThisProgramsLocaleFolder();

/// Chooses the language of this run from `option` (--lang) and the environment
/// (i18n::LanguagesToTry), finds its catalogue in ThisProgramsLocaleFolder() and puts it
/// in use; what was found is returned (for the log).
i18n::FoundLanguage UseLanguageOfThisRun(const std::optional<std::string>& option);

}  // namespace kolo::cli
