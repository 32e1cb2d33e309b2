/*
 * Turns the JSON of a Tiled tileset into two lookups, tile id to code and code to tile id, and
 * answers queries from them. ReadFile limits the size, parses the text and hands the document to
 * FromJson, which also serves entries embedded in a map. FromJson settles the tile count first,
 * because each listed id is checked against it, then collects the codes and inverts them. A
 * failure at one step ends the read with nullopt and a line in `error`, so a half-filled set is
 * not returned.
 */
#include "tiled/tiled_tileset.hpp"

#include <algorithm>

#include "store/bounded_json.hpp"
#include "store/regular_file.hpp"

namespace kolo::level {
namespace {

using tiled::Json;

// Far more tiles than any tileset a designer paints with, and few enough that a map's
// tile ids stay well inside 32 bits.
constexpr int64_t kMaxTiles = int64_t{1} << 20;
constexpr size_t kMaxTilesetBytes = size_t{16} << 20;

bool Fail(std::string& error, std::string line) {
  error = std::move(line);
  return false;
}

/// One entry of "tiles": its id, and its code when it carries one.
bool ReadTile(const Json& tile, int64_t tileCount, std::map<int, int>& codeById,
              std::string& error) {
  const std::optional<int64_t> id = tiled::Integer(tiled::Member(tile, "id"), 0, tileCount - 1);
  if (!id) {
    return Fail(error, "a tile's id is not a whole number 0.." + std::to_string(tileCount - 1));
  }
  const Json* code = tiled::Property(tile, "code");
  // A tile without a code is no error: it still counts for HasTile, while CodeOf gives nullopt for
  // it.
  if (code == nullptr) return true;
  // The upper bound is 54 + 64. The range alone would let the gap 55..63 through, which IsTileCode
  // then refuses.
  const std::optional<int64_t> value = tiled::Integer(code, 0, 118);
  if (!value || !TiledTileset::IsTileCode(static_cast<int>(*value))) {
    return Fail(error, "tile " + std::to_string(*id) + ": code " + code->dump().substr(0, 40) +
                           " is not a tile code (0..54, plus 64 under water)");
  }
  if (!codeById.emplace(static_cast<int>(*id), static_cast<int>(*value)).second) {
    return Fail(error, "tile " + std::to_string(*id) + " is listed twice");
  }
  return true;
}

/// The tile count: "tilecount", else one past the largest id listed.
std::optional<int64_t> TileCount(const Json& doc, const Json* tiles, std::string& error) {
  if (const Json* count = tiled::Member(doc, "tilecount")) {
    const std::optional<int64_t> n = tiled::Integer(count, 0, kMaxTiles);
    if (!n) error = "tilecount is not a whole number 0.." + std::to_string(kMaxTiles);
    return n;
  }
  int64_t n = 0;
  if (tiles != nullptr) {
    for (const Json& tile : *tiles) {
      // The limit is one below kMaxTiles because the count is the id plus one, and that sum must
      // not pass kMaxTiles.
      const std::optional<int64_t> id = tiled::Integer(tiled::Member(tile, "id"), 0, kMaxTiles - 1);
      if (!id) {
        error = "a tile's id is not a whole number 0.." + std::to_string(kMaxTiles - 1);
        return std::nullopt;
      }
      // Ids may come in any order and with gaps: 0, 7, 3 give a count of 8.
      n = std::max(n, *id + 1);
    }
  }
  return n;
}

}  // namespace

bool TiledTileset::IsTileCode(int code) {
  // Clearing the water bit leaves the base code: 70 gives 6 and passes, 60 stays 60 and fails. A
  // negative code can also end up at or below 54, so the sign needs its own test.
  const int base = code & ~64;
  return code >= 0 && code <= 118 && base <= 54;
}

std::optional<TiledTileset> TiledTileset::FromJson(const Json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = "the tileset is not a JSON object";
    return std::nullopt;
  }
  if (const std::optional<std::string> type = tiled::Text(tiled::Member(doc, "type"));
      type && *type != "tileset") {
    error = "the file is a Tiled " + tiled::Quoted(*type) + ", not a tileset";
    return std::nullopt;
  }
  const Json* tiles = tiled::Member(doc, "tiles");
  if (tiles != nullptr && !tiles->is_array()) {
    error = "\"tiles\" is not an array";
    return std::nullopt;
  }
  const std::optional<int64_t> count = TileCount(doc, tiles, error);
  if (!count) return std::nullopt;
  TiledTileset set;
  set._tileCount = static_cast<int>(*count);
  set._name = tiled::Text(tiled::Member(doc, "name")).value_or("");
  if (tiles != nullptr) {
    for (const Json& tile : *tiles) {
      if (!ReadTile(tile, *count, set._codeById, error)) return std::nullopt;
    }
  }
  // Ids come in ascending order and emplace keeps the first entry, so the lowest id wins: if tiles
  // 3 and 9 both carry code 5, LocalIdOf(5) is 3.
  for (const auto& [id, code] : set._codeById)
    set._idByCode.emplace(code, id);
  return set;
}

std::optional<TiledTileset> TiledTileset::ReadFile(const std::filesystem::path& path,
                                                   std::string& error) {
  FileText read = ReadRegularFile(path, kMaxTilesetBytes);
  if (read.status != FileText::Status::Read) {
    error = "cannot read: " +
            (read.status == FileText::Status::Missing ? std::string("no such file") : read.error);
    return std::nullopt;
  }
  const BoundedJson<Json> parsed = ParseBoundedJson<Json>(read.text);
  if (!parsed.value) {
    const std::string_view what = parsed.error;
    // The JSON library starts its messages with a bracketed exception name; the text after "] " is
    // the part worth showing.
    const auto cut = what.find("] ");
    error = "not valid JSON: " +
            tiled::Quoted(cut == std::string_view::npos ? what : what.substr(cut + 2));
    if (path.extension() == ".tsx") error += " (a .tsx tileset is XML; save it as .tsj)";
    return std::nullopt;
  }
  return FromJson(*parsed.value, error);
}

std::optional<int> TiledTileset::CodeOf(long long localId) const {
  // This check must come before the cast: it bounds the id by an int count, so a large value
  // cannot be cut down to the id of another tile.
  if (!HasTile(localId)) return std::nullopt;
  const auto it = _codeById.find(static_cast<int>(localId));
  if (it == _codeById.end()) return std::nullopt;
  return it->second;
}

std::optional<int> TiledTileset::LocalIdOf(int code) const {
  const auto it = _idByCode.find(code);
  if (it == _idByCode.end()) return std::nullopt;
  return it->second;
}

}  // namespace kolo::level
