/*
 * Checks the translations in use against the font, entry by entry, and falls back to English at
 * the first letter the font cannot draw. One such letter gives up the whole catalogue, so the
 * screen never mixes two languages.
 */
#include "language_font.hpp"

#include <cstdio>
#include <optional>

#include "engine/font_library.hpp"
#include "i18n/translations.hpp"
#include "store/line_text.hpp"

namespace kolo::app {

std::string SpeakOnlyWhatTheFontDraws(engine::FontLibrary& font) {
  const i18n::Catalogue* catalogue = i18n::CatalogueInUse();
  if (catalogue == nullptr) return {};
  for (const i18n::Catalogue::Entry& entry : catalogue->Entries()) {
    const std::optional<char32_t> missing = font.FirstMissingLetter(entry.translation);
    if (!missing) continue;
    char code[16];
    // At least four hex digits: 0x42F is written U+042F.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*missing));
    i18n::UseCatalogue(nullptr);
    return "Language: the font \"" + QuoteForLine(font.file().string(), kMaxQuotedPathBytes) +
           "\" has no letter " + code + "; the game speaks English";
  }
  return {};
}

}  // namespace kolo::app
