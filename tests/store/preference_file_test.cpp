/*
 * Checks the text format of the preferences: writing typed values, reading them back, and what the
 * reader does with bad input. ParsePreferenceFile has two degrees of failure, and the tables below
 * are split along them. A fault in the file as a whole gives no values and a reason, while a fault
 * in one entry drops that entry, names its key and keeps the rest. The last table covers
 * IsValidUtf8 by itself.
 */
#include "store/preference_file.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

namespace kolo {
namespace {

// The whole text is compared, so indentation and the final newline count too. Volume is given
// first and written last, since keys are sorted. The type name around a value is what lets the
// reader tell an int from a float.
TEST(PreferenceFile, WritesSortedTypedValuesUnderAVersionMarker) {
  const PreferenceMap values{{"Volume", 0.5f}, {"MUTE_KEY", 1}, {"SAVE_KEY", std::string("{}")}};
  EXPECT_EQ(WritePreferenceFile(values),
            "{\n"
            "  \"kolo-preferences\": 1,\n"
            "  \"values\": {\n"
            "    \"MUTE_KEY\": {\n"
            "      \"int\": 1\n"
            "    },\n"
            "    \"SAVE_KEY\": {\n"
            "      \"string\": \"{}\"\n"
            "    },\n"
            "    \"Volume\": {\n"
            "      \"float\": 0.5\n"
            "    }\n"
            "  }\n"
            "}\n");
}

TEST(PreferenceFile, RoundTripKeepsEveryTypeAndExtremeValue) {
  // 0.1f has no exact binary form and FLT_TRUE_MIN is the smallest positive float, so too few
  // written digits would show here. The "nul" entry passes its length of 3, as the literal alone
  // would end at "a". An empty key with an empty value is a valid entry.
  const PreferenceMap values{
      {"max", INT_MAX},
      {"min", INT_MIN},
      {"tenth", 0.1f},
      {"tiny", FLT_TRUE_MIN},
      {"huge", -FLT_MAX},
      {"text", std::string("line\nbreak \"quoted\" \\ \x01 ÿ 🎱")},
      {"nul", std::string("a\0b", 3)},
      {"", std::string()},
  };
  const PreferenceFileResult read = ParsePreferenceFile(WritePreferenceFile(values));
  ASSERT_TRUE(read.values) << read.error;
  EXPECT_EQ(*read.values, values);
}

// Found by the fuzzer: reading a typed entry once went through a dangling view of it.
TEST(PreferenceFile, ReadsEveryEntryOfAFileItWrote) {
  const PreferenceFileResult read = ParsePreferenceFile(
      "{\n  \"kolo-preferences\": 1,\n  \"values\": {\n"
      "    \"HIGH_SCORE_KEY\": {\n      \"string\": \"[{\\\"name\\\":\\\"A\\\"}]\"\n    },\n"
      "    \"MUTE_KEY\": {\n      \"int\": 1\n    },\n"
      "    \"Volume\": {\n      \"float\": 0.75\n    }\n  }\n}\n");
  ASSERT_TRUE(read.values) << read.error;
  // The high score is itself JSON text, but it comes back as a plain string with its inner quotes
  // unescaped, not as a parsed array.
  EXPECT_EQ(*read.values, (PreferenceMap{{"HIGH_SCORE_KEY", std::string(R"([{"name":"A"}])")},
                                         {"MUTE_KEY", 1},
                                         {"Volume", 0.75f}}));
}

TEST(PreferenceFile, NestingDeeperThanSixtyFourLevelsMakesTheFileUnreadable) {
  // The file itself is one level deep; another member may nest to the limit.
  const auto nested = [](std::size_t depth) {
    // The outer object counts as one level, so 63 brackets make 64 levels and pass, while 64 make
    // 65 and are refused.
    return R"({"kolo-preferences":1,"other":)" + std::string(depth, '[') + std::string(depth, ']') +
           R"(,"values":{"a":{"int":1}}})";
  };
  const PreferenceFileResult read = ParsePreferenceFile(nested(63));
  ASSERT_TRUE(read.values) << read.error;
  EXPECT_EQ(*read.values, (PreferenceMap{{"a", 1}}));
  // 64 is the first depth past the limit. 200000 is deep enough that a parser recursing without a
  // limit could exhaust the stack.
  for (std::size_t depth : {std::size_t{64}, std::size_t{200000}}) {
    const PreferenceFileResult deep = ParsePreferenceFile(nested(depth));
    EXPECT_FALSE(deep.values) << depth;
    EXPECT_EQ(deep.error, "not JSON: nested deeper than 64 levels") << depth;
  }
}

// The marker may come after the values, keys need no order, and an unknown member such as "note"
// is passed over. The 2 read for a float becomes 2.0f; the reverse, 1.0 for an int, is refused in
// kDroppedEntries.
TEST(PreferenceFile, AcceptsAnyLayoutAndAnIntegerForAFloat) {
  const PreferenceFileResult read = ParsePreferenceFile(
      R"({"values":{"b":{"float":2},"a":{"int":-7}},"note":"ignored","kolo-preferences":1})");
  ASSERT_TRUE(read.values) << read.error;
  EXPECT_EQ(*read.values, (PreferenceMap{{"a", -7}, {"b", 2.0f}}));
}

struct UnreadableCase {
  const char* name;
  std::string text;
};

class PreferenceFileUnreadable : public testing::TestWithParam<UnreadableCase> {};

TEST_P(PreferenceFileUnreadable, GivesNoValuesAndAReason) {
  const PreferenceFileResult read = ParsePreferenceFile(GetParam().text);
  EXPECT_FALSE(read.values);
  EXPECT_FALSE(read.error.empty());
  // The reason must be printable ASCII on one line even when the input holds raw bytes, as
  // InvalidUtf8 does, so the parser's message may not echo them.
  for (const char c : read.error) {
    EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << "byte " << static_cast<int>(c) << " in " << read.error;
  }
}

// Each row spoils the file as a whole, so even a good entry is lost: Truncated contains a complete
// "a" but lacks its last two braces. Only version 1, written as a number, is accepted.
const UnreadableCase kUnreadable[] = {
    {"Empty", ""},
    {"Garbage", "not json at all"},
    {"Truncated", R"({"kolo-preferences":1,"values":{"a":{"int":1})"},
    {"TrailingText", R"({"kolo-preferences":1,"values":{}} x)"},
    {"TopLevelArray", "[1,2]"},
    {"NoVersion", R"({"values":{}})"},
    {"OtherVersion", R"({"kolo-preferences":2,"values":{}})"},
    {"VersionAsString", R"({"kolo-preferences":"1","values":{}})"},
    {"NoValues", R"({"kolo-preferences":1})"},
    {"ValuesNotObject", R"({"kolo-preferences":1,"values":[]})"},
    // Past what a double holds, the number is no JSON the parser takes.
    {"FloatOverflowsDouble", R"({"kolo-preferences":1,"values":{"a":{"float":1e400}}})"},
    {"InvalidUtf8", "{\"kolo-preferences\":1,\"values\":{\"\xff\":{\"int\":1}}}"},
    {"Comment", "{\"kolo-preferences\":1,/*x*/\"values\":{}}"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceFileUnreadable, testing::ValuesIn(kUnreadable),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

struct DroppedEntryCase {
  const char* name;
  // Has to be valid JSON by itself, since it is pasted into the text below; broken syntax would
  // make the whole file unreadable instead of dropping one entry.
  const char* entry;  // the value of key "a", beside a good "b"
};

class PreferenceFileDroppedEntry : public testing::TestWithParam<DroppedEntryCase> {};

// Good entries stand after the bad one, so the test also shows that reading goes on past it.
TEST_P(PreferenceFileDroppedEntry, LeavesOutThatEntryOnlyAndNamesIt) {
  const std::string text = std::string(R"({"kolo-preferences":1,"values":{"a":)") +
                           GetParam().entry + R"(,"b":{"int":2},"c":{"string":"kept"}}})";
  const PreferenceFileResult read = ParsePreferenceFile(text);
  ASSERT_TRUE(read.values) << read.error;
  EXPECT_EQ(*read.values, (PreferenceMap{{"b", 2}, {"c", std::string("kept")}}));
  EXPECT_EQ(read.dropped, std::vector<std::string>{"a"});
}

// The range rows sit just outside an int: 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN -
// 1. 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it costs one
// entry, whereas 1e400 above costs the file.
const DroppedEntryCase kDroppedEntries[] = {
    {"BareValue", "1"},
    {"TwoTypes", R"({"int":1,"float":1})"},
    {"NoType", "{}"},
    {"UnknownType", R"({"bool":true})"},
    {"IntAsString", R"({"int":"1"})"},
    {"IntWithFraction", R"({"int":1.5})"},
    {"IntAsFloatText", R"({"int":1.0})"},
    {"IntAboveRange", R"({"int":2147483648})"},
    {"IntBelowRange", R"({"int":-2147483649})"},
    {"FloatAboveRange", R"({"float":1e39})"},
    {"FloatAsNull", R"({"float":null})"},
    {"StringAsNumber", R"({"string":5})"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceFileDroppedEntry, testing::ValuesIn(kDroppedEntries),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

struct Utf8Case {
  const char* name;
  // A std::string, so that the EmbeddedNul row keeps the bytes after its zero.
  std::string text;
  bool valid;
};

class Utf8Check : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Check, TellsWellFormedFromMalformed) {
  EXPECT_EQ(IsValidUtf8(GetParam().text), GetParam().valid);
}

// Several bad rows have the right number of lead and continuation bytes and are still refused: the
// overlong forms, the surrogate and the value past the last code point. Checking the byte pattern
// alone would let them through.
const Utf8Case kUtf8[] = {
    {"Ascii", "SAVE_KEY", true},
    {"EmbeddedNul", std::string("a\0b", 3), true},
    {"TwoByte", "\xc3\xbf", true},
    {"ThreeByte", "\xe2\x82\xac", true},
    {"FourByte", "\xf0\x9f\x8e\xb1", true},
    {"LastCodePoint", "\xf4\x8f\xbf\xbf", true},
    {"LoneContinuation", "\x80", false},
    {"TruncatedTwoByte", "\xc3", false},
    {"TruncatedFourByte", "\xf0\x9f\x8e", false},
    {"BadContinuation", "\xe2\x28\xa1", false},
    {"OverlongSlash", "\xc0\xaf", false},
    {"OverlongThreeByte", "\xe0\x80\xaf", false},
    {"Surrogate", "\xed\xa0\x80", false},
    {"PastLastCodePoint", "\xf4\x90\x80\x80", false},
    {"FiveByteLead", "\xf8\x88\x80\x80\x80", false},
};

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Check, testing::ValuesIn(kUtf8),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace kolo
