// Parsing outside JSON with bounded nesting and without dying of a failed allocation.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../support/memory_limit.hpp"
#include "store/bounded_json.hpp"

namespace kolo {
namespace {

// Checks both outcomes of ParseBoundedJson, a value with an empty error or no value with an error
// text. The typed tests cover the depth limit, brackets in strings and syntax errors, with Nested
// supplying arrays of an exact depth. The last two tests repeat the parse under a memory limit,
// where the callback returns 0 only for the expected error.
std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

template <class Json>
class ParseBoundedJsonTest : public ::testing::Test {};
using JsonKinds = ::testing::Types<nlohmann::json, nlohmann::ordered_json>;
// Runs each typed test once with sorted and once with insertion-ordered object keys.
TYPED_TEST_SUITE(ParseBoundedJsonTest, JsonKinds);

TYPED_TEST(ParseBoundedJsonTest, AcceptsNestingUpToTheLimitAndRefusesOneLevelMore) {
  const auto atLimit = ParseBoundedJson<TypeParam>(Nested(kMaxJsonDepth));
  ASSERT_TRUE(atLimit.value) << atLimit.error;
  EXPECT_TRUE(atLimit.error.empty());
  const auto over = ParseBoundedJson<TypeParam>(Nested(kMaxJsonDepth + 1));
  EXPECT_FALSE(over.value);
  // The number is spelled out, so a change of kMaxJsonDepth fails here.
  EXPECT_EQ(over.error, "nested deeper than 64 levels");
  // Objects count as arrays do.
  const auto objects = ParseBoundedJson<TypeParam>("{\"a\":{\"b\":[{}]}}", 3);
  EXPECT_FALSE(objects.value);
  EXPECT_EQ(objects.error, "nested deeper than 3 levels");
  // Two objects, an array and the empty object make four levels: a limit of 3 refuses them, 4
  // accepts.
  EXPECT_TRUE(ParseBoundedJson<TypeParam>("{\"a\":{\"b\":[{}]}}", 4).value);
}

TYPED_TEST(ParseBoundedJsonTest, BracketsInsideStringsDoNotCount) {
  // Outside the strings there are only two levels, the array and the object.
  const auto quoted =
      ParseBoundedJson<TypeParam>("[\"[[[[{{{{\", \"\\\"[[[[\\\\\", {\"[[\":1}]", 2);
  ASSERT_TRUE(quoted.value) << quoted.error;
  EXPECT_EQ((*quoted.value)[1].template get<std::string>(), "\"[[[[\\");
  // After an escaped backslash the quote closes the string, so these brackets count.
  EXPECT_FALSE(ParseBoundedJson<TypeParam>("[\"\\\\\", [[]]]", 2).value);
}

TYPED_TEST(ParseBoundedJsonTest, AParseErrorIsAFailedResultWithTheParsersMessage) {
  // In turn: empty, unclosed, a trailing comma, a cut-off literal, a byte that is not UTF-8, and
  // text after a complete value.
  for (const char* text : {"", "{", "[1,]", "nul", "\"\xff\"", "[1] 2"}) {
    const auto parsed = ParseBoundedJson<TypeParam>(text);
    EXPECT_FALSE(parsed.value) << text;
    EXPECT_NE(parsed.error.find("parse error"), std::string::npos) << parsed.error;
  }
}

TEST(ParseBoundedJson, RefusesTenMegabytesOfOpenBracketsFastAndWithinLittleMemory) {
  const std::string text(10u << 20, '[');
  const auto start = std::chrono::steady_clock::now();
  const auto parsed = ParseBoundedJson(text);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(parsed.value);
  EXPECT_EQ(parsed.error, "nested deeper than 64 levels");
  // The checks above still run under AddressSanitizer; only the part with the limit is skipped.
  if (test::kUnderAddressSanitizer) GTEST_SKIP() << "no memory limit under AddressSanitizer";
  // The text is captured by reference, so the ten megabytes are not copied.
  const int status = test::RunWithMemoryLimit(16u << 20, [&text] {
    return ParseBoundedJson(text).error == "nested deeper than 64 levels" ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

TEST(ParseBoundedJson, RunningOutOfMemoryWhileBuildingTheTreeIsAFailedResult) {
  if (test::kUnderAddressSanitizer) GTEST_SKIP() << "no memory limit under AddressSanitizer";
  // Two bytes a number in the text, far more in the tree.
  std::string text = "[0";
  // The text is about 16 million bytes. At 16 bytes a value, usual on 64-bit platforms, the
  // 8000001 values need some 128 million bytes, above even the 96 MB limit.
  for (int k = 0; k < 8'000'000; ++k)
    text += ",0";
  text += "]";
  // Where the allocation fails decides what is left to release: try several limits.
  for (std::size_t megabytes : {24u, 40u, 64u, 96u}) {
    const int status = test::RunWithMemoryLimit(megabytes << 20, [&text] {
      const auto parsed = ParseBoundedJson(text);
      return !parsed.value && parsed.error == "out of memory" ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << megabytes << " MB; 1: parsed or another error, -1: died";
  }
}

}  // namespace
}  // namespace kolo
