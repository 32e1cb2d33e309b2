#pragma once

#include <string_view>

#include "store/line_text.hpp"

namespace kolo::fuzz {

/// What an error line may be: not empty, no control character or DEL, and any byte past
/// ASCII part of well-formed UTF-8 (quoted names and texts keep their letters).
inline bool IsOnePrintableLine(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength(line.substr(i));
      if (length == 0) return false;
      i += length;
      continue;
    }
    if (byte < 0x20 || byte == 0x7f) return false;
    ++i;
  }
  return !line.empty();
}

}  // namespace kolo::fuzz
