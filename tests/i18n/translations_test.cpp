/*
 * Checks the lookup functions the game calls for its texts, and Fill, which puts values into them.
 * Tr, TrIn and TrPlural read one shared catalogue set by UseCatalogue and fall back to the English
 * they were given when there is no catalogue or no matching entry. Their result is still a
 * template, which Fill completes.
 */
#include "i18n/translations.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mo_bytes.hpp"

namespace kolo {
namespace {

using namespace std::string_literals;

/// The catalogue of a test in use while it runs; English again after it.
class TranslationsTest : public testing::Test {
 protected:
  // Puts a catalogue built from the bytes into use. ASSERT_TRUE returns only from this helper, so
  // after a failure the test goes on without the new catalogue.
  void Use(const std::string& bytes) {
    std::string error;
    auto catalogue = i18n::Catalogue::Read(bytes, error);
    ASSERT_TRUE(catalogue) << error;
    i18n::UseCatalogue(std::make_shared<const i18n::Catalogue>(std::move(*catalogue)));
  }
  // The catalogue in use lives outside the fixture, so it is reset here even when a test ends
  // early.
  ~TranslationsTest() override { i18n::UseCatalogue(nullptr); }
};

TEST_F(TranslationsTest, WithoutACatalogueEveryTextIsItsOwnEnglish) {
  EXPECT_EQ(i18n::CatalogueInUse(), nullptr);
  EXPECT_EQ(Tr("GAME OVER !"), "GAME OVER !");
  EXPECT_EQ(TrIn("key", "Back"), "Back");
  EXPECT_EQ(TrPlural("Reward in {0}", "Reward in {0}", 1), "Reward in {0}");
  EXPECT_EQ(TrPlural("{0} life", "{0} lives", 1), "{0} life");
  EXPECT_EQ(TrPlural("{0} life", "{0} lives", 0), "{0} lives");
  EXPECT_EQ(TrPlural("{0} life", "{0} lives", 2), "{0} lives");
}

TEST_F(TranslationsTest, TheCatalogueInUseTranslatesAndLeavesTheRestInEnglish) {
  // "\x04" and "Back" are separate literals because B, a and c are hex digits and would be read
  // into the escape. The s suffix keeps the embedded NULs, where a plain literal would end at the
  // first one.
  Use(i18n::test::MoBytes(
      {{"", i18n::test::Header("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && "
                               "n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);")},
       {"Paused", "Пауза"},
       {"key\x04"
        "Back",
        "Назад"},
       {"{0} life\0{0} lives"s, "{0} жизнь\0{0} жизни\0{0} жизней"s}}));
  EXPECT_EQ(Tr("Paused"), "Пауза");
  EXPECT_EQ(Tr("Good luck"), "Good luck");
  EXPECT_EQ(TrIn("key", "Back"), "Назад");
  // The entry is stored under the context "key", so a lookup without a context does not find it.
  EXPECT_EQ(Tr("Back"), "Back");
  EXPECT_EQ(Fill(TrPlural("{0} life", "{0} lives", 1), 1), "1 жизнь");
  EXPECT_EQ(Fill(TrPlural("{0} life", "{0} lives", 3), 3), "3 жизни");
  EXPECT_EQ(Fill(TrPlural("{0} life", "{0} lives", 5), 5), "5 жизней");
  EXPECT_EQ(TrPlural("{0} ring", "{0} rings", 5), "{0} rings");
  i18n::UseCatalogue(nullptr);
  EXPECT_EQ(Tr("Paused"), "Paused");
}

TEST(Fill, PutsEachValueAtItsNumberWhereverTheTranslationPlacesIt) {
  EXPECT_EQ(Fill("Level {0}", 11), "Level 11");
  EXPECT_EQ(Fill("Score {0} Level {1}", 1200, 3), "Score 1200 Level 3");
  EXPECT_EQ(Fill("{1}. Stufe, {0} Punkte", 1200, 3), "3. Stufe, 1200 Punkte");
  EXPECT_EQ(Fill("{0}{0}", "ab"), "abab");
  // A place with no value given, or with something other than a plain number in the braces, stays
  // as written.
  EXPECT_EQ(Fill("{2} {x} {0 } { and }", std::string("a")), "{2} {x} {0 } { and }");
  EXPECT_EQ(Fill("end {", 1), "end {");
  EXPECT_EQ(Fill("{0}", -4), "-4");
}

}  // namespace
}  // namespace kolo
