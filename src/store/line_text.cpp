/*
 * Turns arbitrary bytes into text that fits on one log line, and decodes UTF-8 strictly enough to
 * decide which bytes may pass unchanged. QuoteForLine asks Utf8SequenceLength about each byte from
 * 0x80 up and escapes what it rejects.
 */
#include "store/line_text.hpp"

#include <cstdint>

namespace kolo {
namespace {

void AppendHex(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    // An ASCII byte, a continuation byte or a lead above 0xF7.
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // Indexed by length, the least code point that needs that many bytes. C0 80 decodes to 0, below
  // 0x80, so it is refused as overlong.
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return 0;
  }
  return length;
}

std::string QuoteForLine(std::string_view text, std::size_t maxBytes) {
  const bool cut = text.size() > maxBytes;
  // The cap counts input bytes, before escaping; the result can be longer, as one control byte
  // becomes four characters.
  if (cut) text = text.substr(0, maxBytes);
  std::string out;
  out.reserve(text.size() + 3);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      // A sequence cut by the cap is not well-formed and is shown byte by byte.
      if (const std::size_t length = Utf8SequenceLength(text.substr(i)); length != 0) {
        out.append(text.substr(i, length));
        i += length;
        continue;
      }
      AppendHex(out, byte);
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendHex(out, byte);
    } else {
      out += static_cast<char>(byte);
    }
    ++i;
  }
  if (cut) out += "...";
  return out;
}

}  // namespace kolo
