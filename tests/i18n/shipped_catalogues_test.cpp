// The catalogues the game ships, as the build compiled them from po/: each reads, each
// translation keeps its English's numbered places ({0}, {1}: a translation without one
// would drop a number, one with another would show a brace), and each plural message
// has as many forms as its language's rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "i18n/catalogue.hpp"
#include "store/regular_file.hpp"

namespace kolo::i18n {
namespace {

// Collects the brace pairs of at most four characters, so {0} and {10} count but {100} does not.
// Sorting lets a translation reorder its places, while repeats are kept: {0}{0} does not equal
// {0}.
std::vector<std::string> Places(std::string_view text) {
  std::vector<std::string> places;
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    const std::size_t end = text.find('}', at);
    if (end != std::string_view::npos && end - at <= 3)
      places.emplace_back(text.substr(at, end - at + 1));
  }
  std::sort(places.begin(), places.end());
  return places;
}

// Cuts a message at its NUL separators. There is at least one part even for an empty text, so
// front() and back() can be used on the result. The parts are views into the text and must not
// outlive it.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('\0', at);
    parts.push_back(
        text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}

TEST(ShippedCatalogues, KeepEveryNumberedPlaceAndEveryPluralForm) {
  if (std::string_view(KOLO_LOCALE_DIR).empty()) GTEST_SKIP() << "a build without the game";
  int catalogues = 0;
  // The walk goes over the .po sources, not the compiled files, so a language that was never
  // compiled fails instead of being passed over: ru.po requires ru/LC_MESSAGES/kolo.mo.
  for (const auto& po : std::filesystem::directory_iterator(KOLO_PO_DIR)) {
    if (po.path().extension() != ".po") continue;
    const std::string language = po.path().stem().string();
    SCOPED_TRACE(language);
    FileText read = ReadRegularFile(std::filesystem::path(KOLO_LOCALE_DIR) / language /
                                    "LC_MESSAGES" / "kolo.mo");
    ASSERT_EQ(read.status, FileText::Status::Read) << "not built";
    std::string error;
    const std::optional<Catalogue> catalogue = Catalogue::Read(std::move(read.text), error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_GT(catalogue->size(), 100u);
    ++catalogues;
    for (const Catalogue::Entry& entry : catalogue->Entries()) {
      std::string_view original = entry.original;
      // A message with a context is stored as context, \x04, text. Only the text after the mark is
      // compared with the translation.
      if (const std::size_t context = original.find('\x04'); context != std::string_view::npos)
        original.remove_prefix(context + 1);
      const std::vector<std::string_view> english = Split(original);
      const std::vector<std::string_view> forms = Split(entry.translation);
      SCOPED_TRACE(std::string(english.front()));
      // Two English parts, singular and plural, mark a plural message; its translation needs as
      // many forms as the rule counts.
      if (english.size() == 2) {
        EXPECT_EQ(static_cast<int>(forms.size()), catalogue->pluralRule().count());
      } else {
        EXPECT_EQ(forms.size(), 1u);
      }
      // Each form is held to the places of the last English part, which is the plural where there
      // is one.
      for (const std::string_view form : forms)
        EXPECT_EQ(Places(form), Places(english.back())) << form;
    }
  }
  // Without this, a directory with no .po files would pass with nothing checked.
  EXPECT_GE(catalogues, 2);
}

}  // namespace
}  // namespace kolo::i18n
