/*
 * Checks the plural rules that a gettext header line carries, from its text to the form number
 * chosen for a count. PluralRule::Parse turns the text into an optional rule and fills an error
 * string when it refuses; FormFor then evaluates the formula for a count. The tests cover accepted
 * formulas with known answers, the rule used when there is no header, formulas whose answer has no
 * matching form, and texts that must be refused.
 */
#include "i18n/plural_rule.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolo::i18n {
namespace {

// The n%100 tests take out the teens: 21 gives form 0, but 111 has n%100 == 11 and falls through
// to form 2, as does 112, whose n%100 is 12.
constexpr const char* kRussian =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
    "n%100>=20) ? 1 : 2);";

TEST(PluralRule, EachLanguageRuleGivesItsFormForEachCount) {
  struct Case {
    const char* rule;
    std::vector<std::pair<std::uint64_t, int>> forms;
  };
  // The counts sit at the edges of each condition. In the last rule n = 3 gives (3*2+1)/5 = 1 in
  // integer division, so form 1, while n = 5 gives 11/5 = 2, so form 2.
  const Case cases[] = {
      {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {101, 1}}},
      {"nplurals=2; plural=n>1;", {{0, 0}, {1, 0}, {2, 1}}},
      {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
      {kRussian,
       {{1, 0},
        {21, 0},
        {101, 0},
        {2, 1},
        {4, 1},
        {22, 1},
        {0, 2},
        {5, 2},
        {11, 2},
        {12, 2},
        {14, 2},
        {111, 2},
        {112, 2}}},
      {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
       {{1, 0}, {2, 1}, {5, 2}, {12, 2}, {22, 1}, {25, 2}}},
      // Arabic: six forms, right-nested choices.
      {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
       "n%100>=11 ? 4 : 5;",
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}}},
      // Spaces anywhere, arithmetic and ! as C reads them.
      {"  nplurals = 3 ;  plural = ! ( n - 1 ) ? 0 : ( n * 2 + 1 ) / 5 == 1 ? 1 : 2 ; ",
       {{1, 0}, {2, 1}, {3, 1}, {5, 2}, {0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    std::string error;
    const std::optional<PluralRule> rule = PluralRule::Parse(c.rule, error);
    // The rule is dereferenced below, so a failed parse has to end the test here.
    ASSERT_TRUE(rule) << error;
    for (const auto& [n, form] : c.forms)
      EXPECT_EQ(rule->FormFor(n), form) << "n = " << n;
  }
}

TEST(PluralRule, EnglishIsTheRuleWithoutAHeader) {
  const PluralRule english;
  EXPECT_EQ(english.count(), 2);
  EXPECT_EQ(english.FormFor(1), 0);
  EXPECT_EQ(english.FormFor(0), 1);
  EXPECT_EQ(english.FormFor(3), 1);
}

// Both formulas parse; the fallback belongs to FormFor. With two forms, plural=n answers 1 for n =
// 1, which is in range, but 5 for n = 5, which is not, so form 0 is returned.
TEST(PluralRule, AFormulaAnsweringPastItsCountOrDividingByZeroGivesTheFirstForm) {
  std::string error;
  const auto past = PluralRule::Parse("nplurals=2; plural=n;", error);
  ASSERT_TRUE(past) << error;
  EXPECT_EQ(past->FormFor(1), 1);
  EXPECT_EQ(past->FormFor(5), 0);
  const auto byZero = PluralRule::Parse("nplurals=2; plural=(n/0 + n%0) ? 1 : 0;", error);
  ASSERT_TRUE(byZero) << error;
  EXPECT_EQ(byZero->FormFor(7), 0);
}

TEST(PluralRule, RulesThatAreNotFormulasAreRefusedWithALine) {
  // Forty nested parentheses, or forty ! in a row, must be refused rather than followed to the
  // end, so Parse has to bound its nesting below that depth.
  const std::string deep =
      "nplurals=2; plural=" + std::string(40, '(') + "n" + std::string(40, ')') + ";";
  const std::string notNot = "nplurals=2; plural=" + std::string(40, '!') + "n;";
  for (const std::string& text :
       {std::string(""), std::string("nplurals=2;"), std::string("plural=n;"),
        std::string("nplurals=0; plural=0;"), std::string("nplurals=17; plural=0;"),
        std::string("nplurals=x; plural=0;"), std::string("nplurals=2; plural=;"),
        std::string("nplurals=2; plural=n +;"), std::string("nplurals=2; plural=(n;"),
        std::string("nplurals=2; plural=n != 1 x;"), std::string("nplurals=2; plural=n ? 1;"),
        std::string("nplurals=2; plural=m;"), std::string("nplurals=2; plural=99999999999999;"),
        deep, notNot}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(PluralRule::Parse(text, error));
    EXPECT_FALSE(error.empty());
    // The message has to stay on one line, whatever text was refused.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace kolo::i18n
