#pragma once

// Compiled catalogues made in the tests, byte for byte as msgfmt lays them out (sorted
// originals, tables after the header, strings after the tables, no hash table), so the
// reader can be tried on exact, broken and foreign-order files without msgfmt.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kolo::i18n::test {

struct Message {
  std::string original;     ///< "context\x04english", "one\0many" (with its NUL)
  std::string translation;  ///< plural forms separated by NUL
};

inline std::string Header(const std::string& pluralForms = "nplurals=2; plural=(n != 1);",
                          const std::string& charset = "UTF-8") {
  return "Content-Type: text/plain; charset=" + charset + "\nPlural-Forms: " + pluralForms + "\n";
}

inline std::string MoBytes(std::vector<Message> messages, bool bigEndian = false) {
  std::sort(messages.begin(), messages.end(),
            [](const Message& a, const Message& b) { return a.original < b.original; });
  std::string bytes;
  auto word = [&bytes, bigEndian](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
      bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    }
  };
  const auto n = static_cast<std::uint32_t>(messages.size());
  const std::uint32_t originals = 28;
  const std::uint32_t translations = originals + 8 * n;
  std::uint32_t strings = translations + 8 * n;
  word(0x950412de);
  word(0);
  word(n);
  word(originals);
  word(translations);
  word(0);
  word(strings);
  std::string tail;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
  for (const bool original : {true, false}) {
    for (const Message& m : messages) {
      const std::string& s = original ? m.original : m.translation;
      places.emplace_back(static_cast<std::uint32_t>(s.size()), strings);
      tail += s;
      tail.push_back('\0');
      strings += static_cast<std::uint32_t>(s.size() + 1);
    }
  }
  for (const auto& [length, offset] : places) {
    word(length);
    word(offset);
  }
  return bytes + tail;
}

}  // namespace kolo::i18n::test
