/*
 * Checks how a user's language settings lead to one catalogue file, or to none for English.
 * LanguagesToTry turns the environment and the option into an ordered list, and FindLanguage goes
 * through that list over the folders on disk until a catalogue can be read or a name stands for
 * the source language. The first tests try the naming and ordering rules alone, on plain strings.
 * The fixture's tests write real files and run both steps together.
 */
#include "i18n/language_choice.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "i18n/translations.hpp"
#include "mo_bytes.hpp"
#include "support/temp_folder.hpp"

namespace kolo::i18n {
namespace {

using Names = std::vector<std::string>;

TEST(CatalogueNames, GoFromTheWholeNameToTheLanguageAsGettextTriesThem) {
  struct Case {
    const char* language;
    Names names;
  };
  // The order matters, since a more exact name has to be tried before a looser one. The codeset
  // varies fastest (as written, then normalised, then left out), next the territory, and last the
  // modifier, which gives 2 x 2 x 3 = 12 names for the full form. A codeset already in its normal
  // form, such as utf8, is not listed twice.
  const Case cases[] = {
      {"de", {"de"}},
      {"de_AT", {"de_AT", "de"}},
      {"de_AT.UTF-8", {"de_AT.UTF-8", "de_AT.utf8", "de_AT", "de.UTF-8", "de.utf8", "de"}},
      {"de_AT.utf8", {"de_AT.utf8", "de_AT", "de.utf8", "de"}},
      {"sr@latin", {"sr@latin", "sr"}},
      {"de_AT.UTF-8@euro",
       {"de_AT.UTF-8@euro", "de_AT.utf8@euro", "de_AT@euro", "de.UTF-8@euro", "de.utf8@euro",
        "de@euro", "de_AT.UTF-8", "de_AT.utf8", "de_AT", "de.UTF-8", "de.utf8", "de"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CatalogueNames(c.language), c.names) << c.language;
}

TEST(LanguagesToTry, FollowTheLanguageOptionThenTheLocaleOfMessagesAsGettextDoes) {
  struct Case {
    const char* what;
    LocaleEnvironment environment;
    std::optional<std::string> option;
    Names languages;
  };
  // {LANGUAGE, LC_ALL, LC_MESSAGES, LANG}
  const Case cases[] = {
      {"nothing set: C", {}, std::nullopt, {}},
      {"LANG", {"", "", "", "de_DE.UTF-8"}, std::nullopt, {"de_DE.UTF-8"}},
      {"LC_MESSAGES over LANG",
       {"", "", "ru_RU.UTF-8", "de_DE.UTF-8"},
       std::nullopt,
       {"ru_RU.UTF-8"}},
      {"LC_ALL over LC_MESSAGES",
       {"", "de_CH.UTF-8", "ru_RU.UTF-8", "fr_FR"},
       std::nullopt,
       {"de_CH.UTF-8"}},
      {"LANGUAGE over the locale", {"fr:de", "", "", "ru_RU.UTF-8"}, std::nullopt, {"fr", "de"}},
      {"LANGUAGE is not read in C", {"de", "", "", "C"}, std::nullopt, {}},
      {"LANGUAGE is not read in POSIX", {"de", "POSIX", "ru_RU", ""}, std::nullopt, {}},
      {"LANGUAGE without any locale", {"de", "", "", ""}, std::nullopt, {}},
      {"LC_ALL=C over LANG", {"", "C", "", "de_DE.UTF-8"}, std::nullopt, {}},
      {"C.UTF-8 is a locale that reads LANGUAGE", {"de", "", "", "C.UTF-8"}, std::nullopt, {"de"}},
      {"--lang over all", {"ru", "fr_FR", "", ""}, "de", {"de"}},
      {"--lang over C", {"", "C", "", ""}, "de_AT", {"de_AT"}},
      {"--lang as a list", {}, "xx:ru", {"xx", "ru"}},
      {"a browser's name", {}, "de-AT", {"de_AT"}},
      {"names that leave the folder are skipped",
       {"../../etc:de/x:.de:ru", "", "", "de_DE"},
       std::nullopt,
       {"ru"}},
      {"empty entries are skipped", {":de::", "", "", "fr_FR"}, std::nullopt, {"de"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguagesToTry(c.environment, c.option), c.languages) << c.what;
}

TEST(IsSourceLanguage, EnglishAndTheCLocaleAreTheGamesOwnWords) {
  for (const char* name : {"en", "en_GB", "en_US.UTF-8", "en@shaw", "C", "POSIX"})
    EXPECT_TRUE(IsSourceLanguage(name)) << name;
  // The language part must be exactly en, so enx does not match. C matches only as a whole name:
  // C.UTF-8 is a real locale here, in line with the LANGUAGE case above.
  for (const char* name : {"de", "eo", "ru_RU", "enx", "C.UTF-8"})
    EXPECT_FALSE(IsSourceLanguage(name)) << name;
}

class FindLanguageTest : public testing::Test {
 protected:
  // Three languages get a readable catalogue and fr gets plain text, long enough to be refused for
  // its magic number rather than its length.
  FindLanguageTest() {
    for (const char* name : {"de", "ru", "pt_BR"})
      Write(name, Good(name));
    Write("fr", "This is a text file, not a compiled catalogue.");
  }

  // The translation carries the folder's name, so Found can tell which file was really read.
  static std::string Good(const std::string& name) {
    return test::MoBytes({{"", test::Header()}, {"Paused", "Paused in " + name}});
  }

  void Write(const std::string& name, const std::string& bytes) {
    const auto folder = _folder.path() / name / "LC_MESSAGES";
    std::filesystem::create_directories(folder);
    // Binary mode keeps newlines as they are; translating them would shift the strings away from
    // their offsets. The temporary stream closes at the end of this statement, so the file is
    // complete before a search reads it.
    std::ofstream(folder / "kolo.mo", std::ios::binary) << bytes;
  }

  /// The language found for `environment` and `option` ("" for English).
  std::string Found(const LocaleEnvironment& environment, std::optional<std::string> option,
                    std::vector<std::string>* problems = nullptr) {
    const FoundLanguage found = FindLanguage(_folder.path(), LanguagesToTry(environment, option));
    // Copied before the early return, so the problems are reported even when no catalogue is
    // found. The assignment replaces what an earlier call left in the vector.
    if (problems != nullptr) *problems = found.problems;
    if (!found.catalogue) return "";
    // The name is that of the folder that matched, not the one asked for: de_DE.UTF-8 comes back
    // as de.
    EXPECT_EQ(found.catalogue->Find("Paused"), "Paused in " + found.name);
    EXPECT_EQ(found.file, _folder.path() / found.name / "LC_MESSAGES" / "kolo.mo");
    return found.name;
  }

  // Written in full because a plain test:: in this namespace means kolo::i18n::test, where MoBytes
  // lives.
  kolo::test::TempFolder _folder;
};

TEST_F(FindLanguageTest, TheFirstLanguageWithACatalogueSpeaksAndEnglishEndsTheSearch) {
  struct Case {
    const char* what;
    LocaleEnvironment environment;
    std::optional<std::string> option;
    const char* found;
  };
  // A source language ends the search even when a later entry has a catalogue, so en:de gives
  // English and not de. A missing one just moves on, so it:ru:de gives ru. The territory can be
  // dropped but not swapped: pt_PT falls back to pt, never to pt_BR. An unknown option does not
  // fall back to the environment.
  const Case cases[] = {
      {"the locale's language", {"", "", "", "de_DE.UTF-8"}, std::nullopt, "de"},
      {"its territory when there is one", {"", "", "", "pt_BR.UTF-8"}, std::nullopt, "pt_BR"},
      {"else the language", {"", "", "", "pt_PT.UTF-8"}, std::nullopt, ""},
      {"the next in LANGUAGE", {"it:ru:de", "", "", "it_IT.UTF-8"}, std::nullopt, "ru"},
      {"English first in LANGUAGE", {"en:de", "", "", "de_DE.UTF-8"}, std::nullopt, ""},
      {"C in LANGUAGE", {"C:de", "", "", "de_DE.UTF-8"}, std::nullopt, ""},
      {"an unknown language", {"", "", "", "xx_YY.UTF-8"}, std::nullopt, ""},
      {"the C locale", {"de", "", "", "C"}, std::nullopt, ""},
      {"--lang", {"ru", "", "", "ru_RU.UTF-8"}, "de", "de"},
      {"--lang en", {"ru", "", "", "ru_RU.UTF-8"}, "en", ""},
      {"--lang unknown", {"ru", "", "", "ru_RU.UTF-8"}, "zz", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Found(c.environment, c.option), c.found) << c.what;
}

TEST_F(FindLanguageTest, ACatalogueThatCannotBeReadIsPassedOverWithALine) {
  std::vector<std::string> problems;
  EXPECT_EQ(Found({"fr:de", "", "", "fr_FR.UTF-8"}, std::nullopt, &problems), "de");
  // Asserted, not just expected, because the next lines index the first entry.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("fr/LC_MESSAGES/kolo.mo: "), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("magic"), std::string::npos) << problems[0];
  // A folder where the file should be.
  std::filesystem::create_directories(_folder.path() / "it" / "LC_MESSAGES" / "kolo.mo");
  // A directory in the file's place is handled like a bad file: one line, then the next language.
  EXPECT_EQ(Found({"it:ru", "", "", "it_IT"}, std::nullopt, &problems), "ru");
  EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace kolo::i18n
