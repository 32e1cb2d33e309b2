#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "i18n/plural_rule.hpp"

namespace kolo::i18n {

/// The translations of one language, read from a compiled catalogue (a .mo file, as
/// Debian's msgfmt writes it from a .po file):
///
///   offset  what (32-bit numbers, in the byte order the magic number shows)
///   0       magic 0x950412de
///   4       revision: 0 (or 1, whose extra tables are ignored)
///   8       N, the number of messages
///   12      O, where the table of the originals starts
///   16      T, where the table of the translations starts
///   20, 24  size and place of a hash table (not needed: this reader keeps its own)
///   O + 8i  length and place of original i (NUL-terminated; a context comes first,
///           followed by byte 4; a plural message holds its singular, NUL, its plural)
///   T + 8i  length and place of translation i (plural forms separated by NUL)
///
/// The message with the empty original is the header: its "Content-Type" must name
/// UTF-8 (or no charset), and its "Plural-Forms" gives the plural rule (English's when
/// absent). Untranslated and fuzzy messages are not in a compiled catalogue, so a message
/// not found reads in English.
class Catalogue {
 public:
  /// Reads a compiled catalogue. nullopt with `error` set to one line (naming no file)
  /// when the bytes are not one: a wrong magic number or revision, a table or a string
  /// that lies outside the file, a header that names another charset or holds a plural
  /// rule that cannot be read, or a translation that is not well-formed UTF-8.
  static std::optional<Catalogue> Read(std::string bytes, std::string& error);

  Catalogue(Catalogue&&) = default;
  Catalogue& operator=(Catalogue&&) = default;
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  /// The translation of `english` in `context` (none: empty), or nullopt.
  std::optional<std::string_view> Find(std::string_view english,
                                       std::string_view context = {}) const;

  /// The form of a plural message for `n`, or nullopt when not translated (or when the
  /// catalogue holds fewer forms than its rule asks for).
  std::optional<std::string_view> FindPlural(std::string_view singular, std::uint64_t n) const;

  const PluralRule& pluralRule() const { return _rule; }
  std::size_t size() const { return _translations.size(); }

  /// Every translated message: its original (context and plural as stored) and its
  /// translation (plural forms separated by NUL). For the checks of the catalogues.
  struct Entry {
    std::string_view original;
    std::string_view translation;
  };
  std::vector<Entry> Entries() const;

 private:
  Catalogue() = default;

  // The file's bytes; the views below point into them (a vector's buffer stays where it
  // is when the catalogue moves).
  std::vector<char> _bytes;
  // Singular original (with its context) -> the message.
  std::unordered_map<std::string_view, Entry> _translations;
  PluralRule _rule;
};

}  // namespace kolo::i18n
