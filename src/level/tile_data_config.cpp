/*
 * Reads the tile sprite table from JSON text into a TileDataConfig, or names the first fault
 * found. ParseTileDataConfig checks the outer shape, then passes the spike image and each tile to
 * ReadRef, which describes a fault through `fault`. The caller adds which image it was, and Refuse
 * adds the file name.
 */
#include "level/tile_data_config.hpp"

#include <nlohmann/json.hpp>

#include "level/kolo_const.hpp"
#include "store/bounded_json.hpp"

namespace kolo {
namespace {

using json = nlohmann::json;

/// The reference in `value`, or an empty optional with `fault` set.
std::optional<SpriteRef> ReadRef(const json& value, std::string& fault) {
  if (value.is_string()) {
    if (value.get_ref<const std::string&>().empty()) {
      fault = "an empty sprite path";
      return std::nullopt;
    }
    return SpriteRef{value.get<std::string>(), std::nullopt};
  }
  // contains() runs before the lookup because operator[] on a const JSON object requires the key
  // to exist.
  if (!value.is_object() || !value.contains("path") || !value["path"].is_string() ||
      value["path"].get_ref<const std::string&>().empty()) {
    fault = "a sprite must be a path or an object with a \"path\"";
    return std::nullopt;
  }
  SpriteRef ref{value["path"].get<std::string>(), std::nullopt};
  if (!value.contains("rect")) return ref;
  const json& rect = value["rect"];
  if (!rect.is_array() || rect.size() != 4) {
    fault = "\"rect\" must be [x, y, width, height]";
    return std::nullopt;
  }
  std::array<int, 4> r{};
  for (std::size_t k = 0; k < 4; ++k) {
    // The type test comes before get(), which would cut 1.5 down to 1. An unsigned value beyond
    // long long turns negative and fails the `< 0` test.
    if (!rect[k].is_number_integer() || rect[k].get<long long>() < 0 ||
        rect[k].get<long long>() > 65535) {
      fault = "\"rect\" values must be whole numbers 0..65535";
      return std::nullopt;
    }
    r[k] = rect[k].get<int>();
  }
  // x and y may be 0, but [0, 0, 0, 16] is refused here because it covers no pixels.
  if (r[2] < 1 || r[3] < 1) {
    fault = "\"rect\" width and height must be at least 1";
    return std::nullopt;
  }
  ref.rect = r;
  return ref;
}

TileDataParseResult Refuse(std::string_view fileName, const std::string& fault) {
  return {std::nullopt, std::string(fileName) + ": " + fault};
}

}  // namespace

TileDataParseResult ParseTileDataConfig(std::string_view jsonText, std::string_view fileName) {
  const BoundedJson<json> parsed = ParseBoundedJson<json>(jsonText);
  if (!parsed.value) return Refuse(fileName, "not JSON");
  const json& root = *parsed.value;
  if (!root.is_object()) return Refuse(fileName, "the table must be a JSON object");
  if (!root.contains("_spikeImage")) return Refuse(fileName, "\"_spikeImage\" is missing");
  if (!root.contains("_tiles") || !root["_tiles"].is_array()) {
    return Refuse(fileName, "\"_tiles\" must be an array");
  }
  std::string fault;
  std::optional<SpriteRef> spike = ReadRef(root["_spikeImage"], fault);
  if (!spike) return Refuse(fileName, "\"_spikeImage\": " + fault);
  const json& tiles = root["_tiles"];
  // Checked before any tile is read, so a finished table has an entry for each image number below
  // MAX_TILE_IMAGES.
  if (tiles.size() != static_cast<std::size_t>(KoloConst::MAX_TILE_IMAGES)) {
    return Refuse(fileName, "\"_tiles\" has " + std::to_string(tiles.size()) + " images, not " +
                                std::to_string(KoloConst::MAX_TILE_IMAGES));
  }
  std::vector<SpriteRef> refs;
  refs.reserve(tiles.size());
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    std::optional<SpriteRef> ref = ReadRef(tiles[i], fault);
    // `i` counts from 0, so an empty path in the fourth entry is reported as "image 3: an empty
    // sprite path".
    if (!ref) return Refuse(fileName, "image " + std::to_string(i) + ": " + fault);
    refs.push_back(std::move(*ref));
  }
  return {TileDataConfig(std::move(*spike), std::move(refs)), ""};
}

}  // namespace kolo
