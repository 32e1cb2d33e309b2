/*
 * Feeds compiled catalogues built in memory by MoBytes to Catalogue::Read and checks both what can
 * be looked up in them and which files are refused. Sample is the good file: the lookup test reads
 * it whole, and the refusal and truncation tests damage or shorten copies of it. A refused file
 * gives an empty result and a reason in the caller's error string, so each lookup test asserts the
 * catalogue before looking into it.
 */
#include "i18n/catalogue.hpp"

#include <gtest/gtest.h>

#include <string>

#include "mo_bytes.hpp"

namespace kolo::i18n {
namespace {

using test::Header;
using test::Message;
using test::MoBytes;
using namespace std::string_literals;

const std::string kRussianForms =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
    "n%100>=20) ? 1 : 2);";

std::string Sample(bool bigEndian = false) {
  // The s suffix keeps the NULs between plural forms, where a plain literal would end the string.
  // The context literal is split after \x04 because a hex escape takes in every hex digit that
  // follows, and B, a and c are hex digits.
  return MoBytes({{"", Header(kRussianForms)},
                  {"Paused", "Пауза"},
                  {"key\x04"
                   "Back",
                   "Назад"},
                  {"{0} second\0{0} seconds"s, "{0} секунда\0{0} секунды\0{0} секунд"s},
                  {"Level {0}", "Уровень {0}"}},
                 bigEndian);
}

TEST(Catalogue, FindsMessagesTheirContextsAndPluralFormsInEitherByteOrder) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    std::string error;
    const std::optional<Catalogue> catalogue = Catalogue::Read(Sample(bigEndian), error);
    ASSERT_TRUE(catalogue) << error;
    // Five messages went in; the header, whose original is empty, is not counted.
    EXPECT_EQ(catalogue->size(), 4u);
    EXPECT_EQ(catalogue->Find("Paused"), "Пауза");
    EXPECT_EQ(catalogue->Find("Level {0}"), "Уровень {0}");
    EXPECT_EQ(catalogue->Find("Back", "key"), "Назад");
    EXPECT_FALSE(catalogue->Find("Back")) << "the context is part of the key";
    EXPECT_FALSE(catalogue->Find("Good luck"));
    EXPECT_EQ(catalogue->pluralRule().count(), 3);
    // The singular alone is the key, although the original also holds the plural. By the Russian
    // rule 1 and 21 give form 0 and 3 gives form 1, while 11 gives form 2 because n%100 is 11.
    EXPECT_EQ(catalogue->FindPlural("{0} second", 1), "{0} секунда");
    EXPECT_EQ(catalogue->FindPlural("{0} second", 3), "{0} секунды");
    EXPECT_EQ(catalogue->FindPlural("{0} second", 11), "{0} секунд");
    EXPECT_EQ(catalogue->FindPlural("{0} second", 21), "{0} секунда");
    EXPECT_FALSE(catalogue->FindPlural("{0} minute", 2));
  }
}

TEST(Catalogue, APluralWithFewerFormsThanItsRuleAsksIsNotTranslatedForTheMissingOnes) {
  std::string error;
  const auto catalogue = Catalogue::Read(
      MoBytes({{"", Header(kRussianForms)}, {"{0} ring\0{0} rings"s, "{0} кольцо\0{0} кольца"s}}),
      error);
  ASSERT_TRUE(catalogue) << error;
  // The rule has three forms and the message two: 2 picks form 1, which is there, and 5 picks form
  // 2, which is not, so nothing is found rather than a wrong form.
  EXPECT_EQ(catalogue->FindPlural("{0} ring", 2), "{0} кольца");
  EXPECT_FALSE(catalogue->FindPlural("{0} ring", 5));
}

TEST(Catalogue, WithoutAHeaderEnglishPluralsApply) {
  std::string error;
  const auto catalogue = Catalogue::Read(MoBytes({{"a\0b"s, "one\0other"s}}), error);
  ASSERT_TRUE(catalogue) << error;
  EXPECT_EQ(catalogue->FindPlural("a", 1), "one");
  EXPECT_EQ(catalogue->FindPlural("a", 0), "other");
}

TEST(Catalogue, RefusesFilesThatAreNotCatalogues) {
  std::string badTable = Sample();
  badTable[12] = '\xff';  // the originals' table far past the end
  std::string badString = Sample();
  // Each table entry is a length and then an offset, four bytes each, here low byte first. The two
  // bytes make the first offset 0xfff0, or 65520, in a file of a few hundred bytes.
  badString[28 + 4] = '\xf0';  // the first original's place past the end
  badString[28 + 5] = '\xff';
  std::string wrongRevision = Sample();
  // The major revision is the upper half of the word at bytes 4 to 7, so a 2 in byte 6 reads as
  // revision 2.
  wrongRevision[6] = 2;
  // 0xc3 opens a two-byte sequence whose second byte is not there.
  std::string notUtf8 = MoBytes({{"Paused", "P\xc3"}});
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "too short"},
      {"text", std::string(64, 'x'), "magic"},
      {"revision 2", wrongRevision, "revision 2"},
      {"table outside", badTable, "outside the file"},
      {"string outside", badString, "outside the file"},
      {"broken UTF-8", notUtf8, "not UTF-8"},
      {"another charset", MoBytes({{"", Header("nplurals=2; plural=n!=1;", "ISO-8859-1")}}),
       "iso-8859-1"},
      {"bad plural rule", MoBytes({{"", Header("nplurals=2; plural=n+;")}}), "formula"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(Catalogue::Read(c.bytes, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// A file cut short anywhere is refused or read, never read past its end (the sanitizer
// build would see it).
TEST(Catalogue, EveryCutOfAFileIsRefusedOrReadWithinItsBytes) {
  const std::string whole = Sample();
  // The last round drops just the final NUL, so even a string with all its text is refused without
  // its terminator.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    std::string error;
    const auto catalogue = Catalogue::Read(whole.substr(0, size), error);
    EXPECT_FALSE(catalogue) << "cut at " << size;
  }
}

}  // namespace
}  // namespace kolo::i18n
