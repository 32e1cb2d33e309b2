// Quoting outside text in one-line messages.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "store/line_text.hpp"

namespace kolo {
namespace {

// `maxBytes` limits the bytes read from `text`, not the length of `quoted`. With a limit of 4,
// "abc" and the first byte of a three-byte character are taken, and the result is "abc\\xe2...",
// which is ten characters long.
struct QuoteCase {
  std::string text;
  std::size_t maxBytes;
  std::string quoted;
};
// Used by GoogleTest to print a case. The text goes through the quoting too, so raw control bytes
// stay out of the test output, and 1000 is above the length of each case's text, so none is cut
// here.
std::ostream& operator<<(std::ostream& os, const QuoteCase& c) {
  return os << "max " << c.maxBytes << " of \"" << QuoteForLine(c.text, 1000) << '"';
}

class QuoteForLineCases : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteForLineCases, EscapesAndCuts) {
  EXPECT_EQ(QuoteForLine(GetParam().text, GetParam().maxBytes), GetParam().quoted);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Store, QuoteForLineCases, ::testing::Values(
    QuoteCase{"plain text", 80, "plain text"},
    QuoteCase{"a\nb\tc\rd", 80, "a\\nb\\tc\\rd"},                // one line, visibly
    QuoteCase{"back\\slash", 80, "back\\\\slash"},               // escapes stay unambiguous
    QuoteCase{std::string("nul\0bell\a\x1b" "del\x7f", 14), 80,
              "nul\\x00bell\\x07\\x1bdel\\x7f"},
    QuoteCase{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", 80,
              "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},       // well-formed UTF-8 kept
    QuoteCase{"\xff\xfe", 80, "\\xff\\xfe"},                     // not UTF-8
    QuoteCase{"\xc0\xaf", 80, "\\xc0\\xaf"},                     // overlong '/'
    QuoteCase{"\xed\xa0\x80", 80, "\\xed\\xa0\\x80"},            // surrogate
    QuoteCase{"\xe2\x82", 80, "\\xe2\\x82"},                     // truncated sequence
    QuoteCase{"0123456789", 10, "0123456789"},                   // at the cap: whole
    QuoteCase{"0123456789A", 10, "0123456789..."},               // over it: cut
    QuoteCase{"abc\xe2\x82\xac", 4, "abc\\xe2..."},              // cut inside a sequence
    QuoteCase{"", 80, ""}));
// clang-format on

TEST(QuoteForLine, AHugeLineOfControlBytesStaysShortAndFreeOfControlCharacters) {
  const std::string huge(10'000'000, '\n');
  const std::string quoted = QuoteForLine(huge);
  // Each newline taken becomes two characters, a backslash and an n, and the cut adds three dots.
  // A cap of 80 bytes would give 163.
  EXPECT_EQ(quoted.size(), kMaxQuotedBytes * 2 + 3);
  for (char c : quoted) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and fail the
    // comparison with 0x20.
    const auto u = static_cast<unsigned char>(c);
    ASSERT_TRUE(u >= 0x20 && u != 0x7F) << static_cast<int>(u);
  }
}

}  // namespace
}  // namespace kolo
