/*
 * Finds the folder of translations from the program's own location, then looks up a catalogue
 * there and puts it in use for the process.
 */
#include "locale_folder.hpp"

#include <system_error>

#include "i18n/language_choice.hpp"

namespace kolo::cli {

const char* LocaleFromProgram() {
  return KOLO_LOCALE_FROM_PROGRAM;
}

std::filesystem::path ThisProgramsLocaleFolder() {
#ifdef __EMSCRIPTEN__
  return kBrowserLocaleFolder;
#else
  std::error_code ignored;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
  // read_symlink gives an empty path when it fails; going on would turn the relative way into a
  // path from the current directory.
  if (program.empty()) return {};
  return (program.parent_path() / LocaleFromProgram()).lexically_normal();
#endif
}

i18n::FoundLanguage UseLanguageOfThisRun(const std::optional<std::string>& option) {
  i18n::FoundLanguage found =
      i18n::FindLanguage(ThisProgramsLocaleFolder(),
                         i18n::LanguagesToTry(i18n::LocaleEnvironment::OfThisProcess(), option));
  i18n::UseCatalogue(found.catalogue);
  return found;
}

}  // namespace kolo::cli
