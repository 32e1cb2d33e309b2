/*
 * Turns the bytes of a compiled catalogue into a hash map from original to message, and answers
 * lookups from it. Read checks size, magic, revision and both tables before it touches a string,
 * then walks the messages once: the header sets the plural rule, the others go into the map. Keys
 * and entries are views into the catalogue's own byte buffer, so what Find, FindPlural and Entries
 * hand out holds only while that buffer lives. FindPlural asks the plural rule for a form number
 * and cuts that form out of the stored translation.
 */
#include "i18n/catalogue.hpp"

#include <algorithm>
#include <cctype>

#include "store/line_text.hpp"

namespace kolo::i18n {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr std::size_t kHeaderBytes = 28;
constexpr char kContextEnd = '\x04';

bool WellFormedUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text.substr(at));
    // A length of 0 counts as malformed; adding it would also leave the loop standing still.
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

/// The value of the header line "Name: value", or nullopt.
std::optional<std::string_view> HeaderField(std::string_view header, std::string_view name) {
  for (std::size_t at = 0; at < header.size();) {
    const std::size_t end = std::min(header.find('\n', at), header.size());
    const std::string_view line = header.substr(at, end - at);
    // The colon must follow right after the name, so a longer name with the same start does not
    // match; case is ignored.
    if (line.size() > name.size() && line[name.size()] == ':' &&
        Lower(line.substr(0, name.size())) == Lower(name)) {
      std::string_view value = line.substr(name.size() + 1);
      while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
      return value;
    }
    at = end + 1;
  }
  return std::nullopt;
}

/// Reads the 32-bit numbers of a catalogue in its own byte order.
class Words {
 public:
  Words(const std::vector<char>& bytes, bool swapped) : _bytes(bytes), _swapped(swapped) {}

  // Needs all four bytes from `offset` to exist and does not check it. Shifting byte by byte gives
  // the same number on a host of either byte order.
  std::uint32_t At(std::size_t offset) const {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<std::uint8_t>(_bytes[offset + i]);
      value |= static_cast<std::uint32_t>(byte) << (_swapped ? 8 * (3 - i) : 8 * i);
    }
    return value;
  }

  /// String i of the table at `table`, or nullopt when it lies outside the file.
  std::optional<std::string_view> String(std::size_t table, std::size_t i) const {
    const std::size_t entry = table + 8 * i;
    // Widened to 64 bits so that the sum below cannot wrap: 0xFFFFFFFF + 2 would be 1 in 32 bits
    // and pass the test.
    const std::uint64_t length = At(entry);
    const std::uint64_t offset = At(entry + 4);
    // Room for the NUL after it too.
    if (offset + length >= _bytes.size()) return std::nullopt;
    return std::string_view(_bytes.data() + offset, static_cast<std::size_t>(length));
  }

 private:
  const std::vector<char>& _bytes;
  bool _swapped;
};

std::string_view FirstForm(std::string_view translation) {
  return translation.substr(0, translation.find('\0'));
}

}  // namespace

std::optional<Catalogue> Catalogue::Read(std::string bytes, std::string& error) {
  Catalogue catalogue;
  catalogue._bytes.assign(bytes.begin(), bytes.end());
  bytes.clear();
  const std::vector<char>& b = catalogue._bytes;
  if (b.size() < kHeaderBytes) {
    error = "too short to be a compiled catalogue";
    return std::nullopt;
  }
  // Read as little-endian first: the bytes de 12 04 95 give kMagic, while 95 04 12 de give
  // kMagicSwapped and mean that the other numbers are big-endian.
  const Words plain(b, false);
  const std::uint32_t magic = plain.At(0);
  if (magic != kMagic && magic != kMagicSwapped) {
    error = "not a compiled catalogue (.mo): wrong magic number";
    return std::nullopt;
  }
  const Words words(b, magic == kMagicSwapped);
  // The high half is the major revision, the low half the minor: 0x00010002 is major 1 and is
  // accepted.
  if (const std::uint32_t major = words.At(4) >> 16; major > 1) {
    error = "a compiled catalogue of revision " + std::to_string(major) + ", not 0 or 1";
    return std::nullopt;
  }
  const std::uint64_t count = words.At(8);
  const std::uint64_t originals = words.At(12);
  const std::uint64_t translations = words.At(16);
  // An entry takes 8 bytes, so 2 messages with a table at 28 need a file of at least 44 bytes.
  // Words::String relies on this test when it reads an entry.
  if (originals + 8 * count > b.size() || translations + 8 * count > b.size()) {
    error = "its tables of " + std::to_string(count) + " messages lie outside the file";
    return std::nullopt;
  }
  // Reserved only after the table test, which bounds the count by an eighth of the file's size.
  catalogue._translations.reserve(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<std::string_view> original = words.String(originals, i);
    const std::optional<std::string_view> translation = words.String(translations, i);
    if (!original || !translation) {
      error = "message " + std::to_string(i + 1) + " lies outside the file";
      return std::nullopt;
    }
    if (!WellFormedUtf8(*translation)) {
      error = "the translation of message " + std::to_string(i + 1) + " is not UTF-8";
      return std::nullopt;
    }
    if (original->empty()) {
      const std::string_view header = *translation;
      if (const auto type = HeaderField(header, "Content-Type")) {
        const std::string lower = Lower(*type);
        const std::size_t at = lower.find("charset=");
        if (at != std::string::npos) {
          // In "text/plain; charset=utf-8" the match is at 12 and the name starts at 20. With no
          // ';' after it, find gives npos, the length stays huge and substr takes the rest.
          const std::string charset = lower.substr(at + 8, lower.find(';', at) - at - 8);
          if (charset != "utf-8" && charset != "utf8" && charset != "ascii" &&
              charset != "us-ascii") {
            error = "its charset is " + QuoteForLine(charset) + ", not UTF-8";
            return std::nullopt;
          }
        }
      }
      if (const auto plural = HeaderField(header, "Plural-Forms")) {
        std::optional<PluralRule> rule = PluralRule::Parse(*plural, error);
        if (!rule) return std::nullopt;
        catalogue._rule = std::move(*rule);
      }
      // The header stays out of the map, so size() does not count it and an empty original does
      // not find it.
      continue;
    }
    // The first of two equal originals holds, as msgfmt never writes two.
    catalogue._translations.emplace(FirstForm(*original), Entry{*original, *translation});
  }
  return catalogue;
}

std::optional<std::string_view> Catalogue::Find(std::string_view english,
                                                std::string_view context) const {
  std::optional<std::string_view> found;
  if (context.empty()) {
    const auto it = _translations.find(english);
    if (it != _translations.end()) found = FirstForm(it->second.translation);
  } else {
    // Context and original are joined as the file stores them. The key only serves the lookup; the
    // view returned comes from the entry, not from this string.
    std::string key;
    key.reserve(context.size() + 1 + english.size());
    key.append(context).push_back(kContextEnd);
    key.append(english);
    const auto it = _translations.find(key);
    if (it != _translations.end()) found = FirstForm(it->second.translation);
  }
  return found;
}

std::optional<std::string_view> Catalogue::FindPlural(std::string_view singular,
                                                      std::uint64_t n) const {
  const auto it = _translations.find(singular);
  if (it == _translations.end()) return std::nullopt;
  std::string_view forms = it->second.translation;
  // Each round drops one form and its NUL: for form 1 of "a", NUL, "b", NUL, "c" one round leaves
  // "b", NUL, "c", and FirstForm gives "b".
  for (int form = _rule.FormFor(n); form > 0; --form) {
    const std::size_t end = forms.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    forms.remove_prefix(end + 1);
  }
  return FirstForm(forms);
}

std::vector<Catalogue::Entry> Catalogue::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(_translations.size());
  // The order is the hash map's, so it is not the order of the file.
  for (const auto& message : _translations)
    entries.push_back(message.second);
  return entries;
}

}  // namespace kolo::i18n
