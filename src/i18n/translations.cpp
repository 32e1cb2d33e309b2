/*
 * Looks up the game's texts in one catalogue, which is first searched for on disk. FindLanguage
 * only reports what it found; nothing changes for the player until that result is handed to
 * UseCatalogue, which stores it in the static pointer behind InUse. Tr, TrIn and TrPlural read
 * that pointer at each call and fall back to their English argument. FillIn stands apart: it puts
 * values into a text already looked up.
 */
#include "i18n/translations.hpp"

#include <system_error>

#include "i18n/language_choice.hpp"
#include "store/line_text.hpp"
#include "store/regular_file.hpp"

namespace kolo::i18n {
namespace {

// Kept for the run: the views Tr hands out point into it.
std::shared_ptr<const Catalogue>& InUse() {
  static std::shared_ptr<const Catalogue> catalogue;
  return catalogue;
}

}  // namespace

FoundLanguage FindLanguage(const std::filesystem::path& folder,
                           const std::vector<std::string>& languages) {
  FoundLanguage found;
  for (const std::string& language : languages) {
    // Languages listed after English are not tried: with "de", "en", "fr", a missing German
    // catalogue ends in English, not French.
    if (IsSourceLanguage(language)) return found;
    for (const std::string& name : CatalogueNames(language)) {
      const std::filesystem::path file =
          folder / name / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
      FileText read = ReadRegularFile(file, kMaxCatalogueBytes);
      if (read.status == FileText::Status::Missing) continue;
      // Starts as the read's own error, so a file that could not be read still has a reason to
      // list below.
      std::string error = read.error;
      if (read.status == FileText::Status::Read) {
        if (std::optional<Catalogue> catalogue = Catalogue::Read(std::move(read.text), error)) {
          found.catalogue = std::make_shared<const Catalogue>(std::move(*catalogue));
          found.name = name;
          found.file = file;
          return found;
        }
      }
      found.problems.push_back(QuoteForLine(file.string(), kMaxQuotedPathBytes) + ": " + error);
    }
  }
  return found;
}

void UseCatalogue(std::shared_ptr<const Catalogue> catalogue) {
  InUse() = std::move(catalogue);
}

const Catalogue* CatalogueInUse() {
  return InUse().get();
}

}  // namespace kolo::i18n

namespace kolo {

std::string_view Tr(std::string_view english) {
  const i18n::Catalogue* catalogue = i18n::CatalogueInUse();
  if (catalogue == nullptr) return english;
  return catalogue->Find(english).value_or(english);
}

std::string_view TrIn(std::string_view context, std::string_view english) {
  const i18n::Catalogue* catalogue = i18n::CatalogueInUse();
  if (catalogue == nullptr) return english;
  return catalogue->Find(english, context).value_or(english);
}

std::string_view TrPlural(std::string_view one, std::string_view many, std::uint64_t n) {
  const std::string_view english = n == 1 ? one : many;
  const i18n::Catalogue* catalogue = i18n::CatalogueInUse();
  if (catalogue == nullptr) return english;
  // The key is `one` alone, whatever `n` is; `many` serves only as the English fallback.
  return catalogue->FindPlural(one, n).value_or(english);
}

std::string FillIn(std::string_view pattern, const std::vector<std::string>& values) {
  std::string text;
  text.reserve(pattern.size() + 16);
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    // Only a single digit between braces counts, so "{12}" stays as written, and so does "{3}"
    // when there are three values. Inserted values are not scanned again.
    if (c == '{' && at + 2 < pattern.size() && pattern[at + 2] == '}' && pattern[at + 1] >= '0' &&
        pattern[at + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[at + 1] - '0');
      if (index < values.size()) {
        text += values[index];
        // Two characters here and one from the loop's ++at pass the whole "{0}".
        at += 2;
        continue;
      }
    }
    text.push_back(c);
  }
  return text;
}

}  // namespace kolo
