/*
 * Turns a saved game into JSON text and reads such text back. Writing builds the tree from the
 * inside out: id lists and spikes go into the snapshot, the snapshot into the record, and the
 * ordered JSON type keeps the keys as listed. Reading walks the same shape from the outside in
 * through small Read helpers that report a wrong type as false; the && chains stop at the first
 * false and the half-filled record is dropped. The key strings on both sides must match, because a
 * key the reader does not find silently counts as a missing field.
 */
#include "level/saved_game/save_data_json.hpp"

#include <cstdint>
#include <limits>

#include <new>

#include <nlohmann/json.hpp>

#include "store/bounded_json.hpp"

namespace kolo {
namespace {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// An absent list and an empty one both come out as [], so the difference is lost: after a round
// trip an absent list is a present list without elements.
OrderedJson IntList(const std::optional<std::vector<int>>& list) {
  return list ? OrderedJson(*list) : OrderedJson::array();
}

OrderedJson SpikeToJson(const MoveSpikeData& spike) {
  return OrderedJson{
      {"id", spike.id},
      {"mMOTopLeftX", spike.mMOTopLeftX},
      {"mMOTopLeftY", spike.mMOTopLeftY},
      {"mMOBotRightX", spike.mMOBotRightX},
      {"mMOBotRightY", spike.mMOBotRightY},
      {"mMODirectionX", spike.mMODirectionX},
      {"mMODirectionY", spike.mMODirectionY},
      {"mMOOffsetX", spike.mMOOffsetX},
      {"mMOOffsetY", spike.mMOOffsetY},
  };
}

OrderedJson SpikeList(const std::optional<std::vector<MoveSpikeData>>& list) {
  // Starts as an array because a default JSON value is null, and an absent or empty list would
  // then be written as null instead of [].
  OrderedJson spikes = OrderedJson::array();
  if (list) {
    for (const MoveSpikeData& spike : *list)
      spikes.push_back(SpikeToJson(spike));
  }
  return spikes;
}

// A field added to the snapshot needs an entry here and one in ReadSnapshot; with this one alone
// the value is written but comes back as its default.
OrderedJson SnapshotToJson(const GameSaveData& data) {
  return OrderedJson{
      {"ballForm", static_cast<int>(data.ballForm)},
      {"life", data.life},
      {"score", data.score},
      {"ballPositionX", data.ballPositionX},
      {"ballPositionY", data.ballPositionY},
      {"ballSpeedX", data.ballSpeedX},
      {"ballSpeedY", data.ballSpeedY},
      {"gravityBonusRemain", data.gravityBonusRemain},
      {"jumpBonusRemain", data.jumpBonusRemain},
      {"speedBonusRemain", data.speedBonusRemain},
      {"collectedRing", data.collectedRing},
      {"hasRespawnData", data.hasRespawnData},
      {"checkpointRespawnCellX", data.checkpointRespawnCellX},
      {"checkpointRespawnCellY", data.checkpointRespawnCellY},
      {"checkPointRespawnBallForm", static_cast<int>(data.checkPointRespawnBallForm)},
      {"lifeCollecteds", IntList(data.lifeCollecteds)},
      {"ringCollecteds", IntList(data.ringCollecteds)},
      {"checkPointCollecteds", IntList(data.checkPointCollecteds)},
      {"moveSpikeDatas", SpikeList(data.moveSpikeDatas)},
      {"valid", data.valid},
  };
}

/// An integer of type T from a JSON integer token in T's range; nullopt otherwise.
template <typename T>
std::optional<T> ToIntegral(const Json& value) {
  // The parser stores a number without a minus sign as unsigned, and such a value also answers
  // true to is_number_integer, so this test must come first. Otherwise 18446744073709551615 would
  // convert to the int64_t -1 and pass as in range.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    // With a 16-bit T the limit is 32767: 32767 passes, while 32768 gives nullopt instead of
    // wrapping to -32768.
    if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) {
      return std::nullopt;
    }
    return static_cast<T>(number);
  }
  // Floating-point tokens end here too: 3.0 and 1e2 are refused although their values are whole.
  return std::nullopt;
}

// Each Read leaves `out` alone when the key is missing and returns false when the value
// has the wrong type, which fails the whole record.

template <typename T>
bool ReadIntegral(const Json& object, const char* key, T& out) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  const std::optional<T> number = ToIntegral<T>(*it);
  if (number) out = *number;
  return number.has_value();
}

bool ReadBallForm(const Json& object, const char* key, BallForm& out) {
  // Starts from the current form, so that a missing key, which ReadIntegral accepts without
  // writing, puts the same form back.
  int value = static_cast<int>(out);
  if (!ReadIntegral(object, key, value)) return false;
  out = static_cast<BallForm>(value);
  return true;
}

bool ReadBool(const Json& object, const char* key, bool& out) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

bool ReadIntList(const Json& object, const char* key, std::optional<std::vector<int>>& out) {
  const auto it = object.find(key);
  // null leaves the list absent, while [] goes on and gives a present, empty list.
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_array()) return false;
  std::vector<int> list;
  list.reserve(it->size());
  for (const Json& element : *it) {
    const std::optional<int> number = ToIntegral<int>(element);
    if (!number) return false;
    list.push_back(*number);
  }
  // Assigned after the loop, so a bad element part way through leaves `out` as it was.
  out = std::move(list);
  return true;
}

bool ReadSpike(const Json& object, MoveSpikeData& spike) {
  return object.is_object() && ReadIntegral(object, "id", spike.id) &&
         ReadIntegral(object, "mMOTopLeftX", spike.mMOTopLeftX) &&
         ReadIntegral(object, "mMOTopLeftY", spike.mMOTopLeftY) &&
         ReadIntegral(object, "mMOBotRightX", spike.mMOBotRightX) &&
         ReadIntegral(object, "mMOBotRightY", spike.mMOBotRightY) &&
         ReadIntegral(object, "mMODirectionX", spike.mMODirectionX) &&
         ReadIntegral(object, "mMODirectionY", spike.mMODirectionY) &&
         ReadIntegral(object, "mMOOffsetX", spike.mMOOffsetX) &&
         ReadIntegral(object, "mMOOffsetY", spike.mMOOffsetY);
}

bool ReadSpikeList(const Json& object, std::optional<std::vector<MoveSpikeData>>& out) {
  const auto it = object.find("moveSpikeDatas");
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_array()) return false;
  // The spikes start with the defaults of MoveSpikeData, which stay for keys an object lacks.
  std::vector<MoveSpikeData> list(it->size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!ReadSpike((*it)[i], list[i])) return false;
  }
  out = std::move(list);
  return true;
}

bool ReadSnapshot(const Json& object, GameSaveData& data) {
  return object.is_object() && ReadBallForm(object, "ballForm", data.ballForm) &&
         ReadIntegral(object, "life", data.life) && ReadIntegral(object, "score", data.score) &&
         ReadIntegral(object, "ballPositionX", data.ballPositionX) &&
         ReadIntegral(object, "ballPositionY", data.ballPositionY) &&
         ReadIntegral(object, "ballSpeedX", data.ballSpeedX) &&
         ReadIntegral(object, "ballSpeedY", data.ballSpeedY) &&
         ReadIntegral(object, "gravityBonusRemain", data.gravityBonusRemain) &&
         ReadIntegral(object, "jumpBonusRemain", data.jumpBonusRemain) &&
         ReadIntegral(object, "speedBonusRemain", data.speedBonusRemain) &&
         ReadIntegral(object, "collectedRing", data.collectedRing) &&
         ReadBool(object, "hasRespawnData", data.hasRespawnData) &&
         ReadIntegral(object, "checkpointRespawnCellX", data.checkpointRespawnCellX) &&
         ReadIntegral(object, "checkpointRespawnCellY", data.checkpointRespawnCellY) &&
         ReadBallForm(object, "checkPointRespawnBallForm", data.checkPointRespawnBallForm) &&
         ReadIntList(object, "lifeCollecteds", data.lifeCollecteds) &&
         ReadIntList(object, "ringCollecteds", data.ringCollecteds) &&
         ReadIntList(object, "checkPointCollecteds", data.checkPointCollecteds) &&
         ReadSpikeList(object, data.moveSpikeDatas) && ReadBool(object, "valid", data.valid);
}

bool ReadRecord(const Json& object, KoloSaveData& record) {
  if (!object.is_object() || !ReadIntegral(object, "level", record.level) ||
      !ReadIntegral(object, "score", record.score)) {
    return false;
  }
  const auto data = object.find("data");
  // The writer puts a default snapshot here rather than null, so a record saved without one reads
  // back with `data` present and `valid` false.
  if (data == object.end() || data->is_null()) return true;
  GameSaveData snapshot;
  // A fault inside the snapshot fails the whole record, so the level and score read above are lost
  // with it.
  if (!ReadSnapshot(*data, snapshot)) return false;
  record.data = std::move(snapshot);
  return true;
}

}  // namespace

std::string SaveDataToJson(const KoloSaveData& record) {
  const OrderedJson json{
      {"level", record.level},
      {"score", record.score},
      {"data", SnapshotToJson(record.data.value_or(GameSaveData{}))},
  };
  return json.dump();
}

std::optional<KoloSaveData> SaveDataFromJson(std::string_view text) {
  // Too deep or too large to hold counts as unreadable, as any other fault of the text.
  const BoundedJson<Json> json = ParseBoundedJson<Json>(text);
  KoloSaveData record;
  // Filling the lists allocates, and running out of memory there must end as nullopt because
  // callers are promised no exception.
  try {
    if (!json.value || !ReadRecord(*json.value, record)) return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  return record;
}

}  // namespace kolo
