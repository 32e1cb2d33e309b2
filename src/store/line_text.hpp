#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kolo {

/// How many bytes of outside text an error line quotes before it cuts with "...".
inline constexpr std::size_t kMaxQuotedBytes = 80;
/// How many bytes of a path an error line quotes: paths are longer than a word of input.
inline constexpr std::size_t kMaxQuotedPathBytes = 200;

/// `text` made safe to quote in a one-line message: at most `maxBytes` bytes of it, then
/// "..." when it was longer. Tab, line feed and carriage return become \t, \n and \r, a
/// backslash \\, and every other control byte, DEL and every byte that is not part of
/// well-formed UTF-8 becomes \xNN (lower-case hex); well-formed UTF-8 is kept as it is. The
/// result never holds a control character, so a message quoting it stays one line.
std::string QuoteForLine(std::string_view text, std::size_t maxBytes = kMaxQuotedBytes);

/// Length of the well-formed UTF-8 sequence of two or more bytes at the start of `text`,
/// or 0 (an ASCII byte, a stray or truncated sequence, an overlong form, a surrogate or a
/// code point past U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text);

}  // namespace kolo
