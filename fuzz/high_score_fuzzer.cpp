// High-score tables come from the player's data folder: any text either reads as a table
// or as none, without crash, leak or hang, and a table that is read survives the writer
// and the reader again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flow/high_score_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<kolo::HighScoreDatas> table = kolo::HighScoreDatasFromJson(text);
  if (!table) return 0;
  const std::string written = kolo::HighScoreDatasToJson(*table);
  const std::optional<kolo::HighScoreDatas> again = kolo::HighScoreDatasFromJson(written);
  // An absent list is written as [], so it reads back as an empty one.
  const auto rows = table->datas.value_or(std::vector<kolo::HighScoreData>{});
  if (written.size() <= kolo::kMaxHighScoreJsonBytes) {
    if (!again || !again->datas || *again->datas != rows) std::abort();
    if (kolo::HighScoreDatasToJson(*again) != written) std::abort();
  }
  return 0;
}
