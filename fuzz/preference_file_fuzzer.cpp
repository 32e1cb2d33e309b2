// The preference file comes from the player's data folder: any text either reads as values
// or as unreadable with one line, without crash, leak or hang, and what is read survives
// the writer and the reader again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/preference_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kolo::PreferenceFileResult result = kolo::ParsePreferenceFile(text);
  if (!result.values) {
    if (result.error.empty()) std::abort();
    for (const char c : result.error) {
      if (c < 0x20 || c > 0x7e) std::abort();
    }
    return 0;
  }
  for (const auto& [key, value] : *result.values) {
    if (!kolo::IsValidUtf8(key)) std::abort();
    if (const auto* string = std::get_if<std::string>(&value);
        string && !kolo::IsValidUtf8(*string)) {
      std::abort();
    }
  }
  const kolo::PreferenceFileResult again =
      kolo::ParsePreferenceFile(kolo::WritePreferenceFile(*result.values));
  if (!again.values || *again.values != *result.values) std::abort();
  return 0;
}
