#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "level/saved_game/save_data.hpp"

namespace kolo {

/// The saved game as compact JSON: one object per record, keys in field order, no
/// spaces; `BallForm` as its integer value; an absent list as `[]`; an absent snapshot as
/// a snapshot with every default (so `valid` false, every list `[]`). The spike records
/// inside `moveSpikeDatas` keep their field order too, `id` first.
std::string SaveDataToJson(const KoloSaveData& record);

/// Reads a saved game written by `SaveDataToJson`. A missing key leaves the field at its
/// default, unknown keys are ignored, a missing or null `data` and null lists read as
/// absent. Returns nullopt when the text is not one JSON object or any known value has
/// the wrong JSON type: a number that is not an integer written without fraction or
/// exponent, an integer outside 32 bits (16 bits for the spike fields other than `id`),
/// a bool that is not `true`/`false`, a record or list element that is not an object
/// or integer as its field needs. A `BallForm` may be any 32-bit value: whoever restores a
/// snapshot checks it. Never throws.
std::optional<KoloSaveData> SaveDataFromJson(std::string_view text);

}  // namespace kolo
