#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Reading pieces of a Tiled JSON document (map or tileset) without exceptions: every
// accessor answers null or nullopt for what is absent or of another type.
namespace kolo::level::tiled {

using Json = nlohmann::json;

/// The names a Kolo map uses: its tile layer, its spike layer, the class (or type) of a
/// spike object, the tile property holding a code, and the map's and a spike's integer
/// properties, named after the level record's fields.
inline constexpr const char* kTileLayer = "Tiles";
inline constexpr const char* kSpikeLayer = "MoveSpikes";
inline constexpr const char* kSpikeClass = "MoveSpike";
inline constexpr const char* kCodeProperty = "code";
inline constexpr const char* kMapProperties[] = {"level", "mStartBallSize", "mStartCol",
                                                 "mStartRow"};
inline constexpr const char* kSpikeProperties[] = {"mMODirectionX", "mMODirectionY", "mMOOffsetX",
                                                   "mMOOffsetY"};
/// Cell size in pixels, the map's tile size.
inline constexpr int kCellPx = 12;
/// The largest map the game's level reader takes: sides and cells.
inline constexpr int64_t kMaxMapSide = int64_t{1} << 20;
inline constexpr int64_t kMaxMapCells = int64_t{1} << 24;

/// The member `key` of `object`, or null when it is absent or `object` is not an object.
const Json* Member(const Json& object, std::string_view key);

/// The value of the custom property `name` of a Tiled element: its "properties" array of
/// {"name", "type", "value"} (Tiled 1.2 and later), or the older object of name: value.
/// Null when the element has no such property.
const Json* Property(const Json& element, std::string_view name);

/// `value` when it is a JSON integer within [lo, hi]; nullopt otherwise (null included).
std::optional<int64_t> Integer(const Json* value, int64_t lo, int64_t hi);

/// `value` when it is a JSON number (integer or not); nullopt otherwise.
std::optional<double> Number(const Json* value);

/// `value` when it is a JSON string; nullopt otherwise.
std::optional<std::string> Text(const Json* value);

/// `text` in double quotes for an error line, as QuoteForLine makes it safe (escapes,
/// cut with "..." past 60 bytes).
std::string Quoted(std::string_view text);

}  // namespace kolo::level::tiled
