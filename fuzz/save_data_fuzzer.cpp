// Saved games come from the player's data folder: any text either reads as a record or as
// no saved game, without crash, leak or hang, and a record that is read survives the
// writer and the reader again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "level/saved_game/save_data_json.hpp"

namespace {

/// The record as it reads back after writing: a snapshot always, absent lists empty.
kolo::KoloSaveData AsWritten(kolo::KoloSaveData record) {
  kolo::GameSaveData& data = record.data.emplace(record.data.value_or(kolo::GameSaveData{}));
  for (auto* list : {&data.lifeCollecteds, &data.ringCollecteds, &data.checkPointCollecteds}) {
    if (!*list) list->emplace();
  }
  if (!data.moveSpikeDatas) data.moveSpikeDatas.emplace();
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<kolo::KoloSaveData> record = kolo::SaveDataFromJson(text);
  if (!record) return 0;
  const std::string written = kolo::SaveDataToJson(*record);
  const std::optional<kolo::KoloSaveData> again = kolo::SaveDataFromJson(written);
  if (!again || *again != AsWritten(*record)) std::abort();
  if (kolo::SaveDataToJson(*again) != written) std::abort();
  return 0;
}
