// Level files come from outside: the game's reader and the level tool's must refuse any
// text with one printable line and never crash, leak or hang; what the game's accepts the
// tool's reads alike, and it survives its own writer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "level/level_file.hpp"
#include "one_line.hpp"

namespace {

using kolo::fuzz::IsOnePrintableLine;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The level tool's reader: the same fields and types, none of the playability checks.
  const kolo::LevelParseResult record = kolo::ReadLevelDataConfig(text, "fuzz.json");
  if (!record.level && !IsOnePrintableLine(record.error)) std::abort();
  const kolo::LevelParseResult result = kolo::ParseLevelDataConfig(text, "fuzz.json");
  if (!result.level) {
    if (!IsOnePrintableLine(result.error)) std::abort();
    return 0;
  }
  if (!result.error.empty()) std::abort();
  // What the game plays the tool reads, as the same record.
  if (!record.level ||
      kolo::FormatLevelDataConfig(*record.level) != kolo::FormatLevelDataConfig(*result.level)) {
    std::abort();
  }
  const std::string written = kolo::FormatLevelDataConfig(*result.level);
  const kolo::LevelParseResult again = kolo::ParseLevelDataConfig(written, "fuzz.json");
  if (!again.level || kolo::FormatLevelDataConfig(*again.level) != written) std::abort();
  return 0;
}
