// A compiled catalogue is read from the game's installed data, which a player or a
// packager may replace: any bytes either read as a catalogue whose every lookup stays
// within its bytes, or are refused with one line, without crash, leak or hang. The
// header's plural formula, an expression of its own, is read and computed here too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "i18n/catalogue.hpp"
#include "one_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::optional<kolo::i18n::Catalogue> catalogue =
      kolo::i18n::Catalogue::Read(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!catalogue) {
    if (!kolo::fuzz::IsOnePrintableLine(error)) std::abort();
    return 0;
  }
  const int forms = catalogue->pluralRule().count();
  if (forms < 1 || forms > kolo::i18n::PluralRule::kMaxForms) std::abort();
  for (const std::uint64_t n : {0ull, 1ull, 2ull, 5ull, 11ull, 21ull, 101ull, ~0ull}) {
    const int form = catalogue->pluralRule().FormFor(n);
    if (form < 0 || form >= forms) std::abort();
  }
  for (const kolo::i18n::Catalogue::Entry& entry : catalogue->Entries()) {
    std::string_view original = entry.original;
    std::string_view context;
    // An empty context ("\x04id") is a key of its own, which no lookup without a context
    // reaches: only originals with no context at all are looked up as plurals.
    const std::size_t end = original.find('\x04');
    const bool hasContext = end != std::string_view::npos;
    if (hasContext) {
      context = original.substr(0, end);
      original.remove_prefix(end + 1);
    }
    const std::string_view singular = original.substr(0, original.find('\0'));
    // Lookups answer from the catalogue's own bytes (the sanitizers watch every read).
    if (const auto found = catalogue->Find(singular, context)) {
      volatile std::size_t sum = 0;
      for (const char c : *found)
        sum = sum + static_cast<unsigned char>(c);
    }
    if (!hasContext) {
      for (const std::uint64_t n : {0ull, 1ull, 3ull, 7ull}) {
        if (const auto form = catalogue->FindPlural(singular, n)) {
          if (form->size() > entry.translation.size()) std::abort();
        }
      }
    }
  }
  return 0;
}
