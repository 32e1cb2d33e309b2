/*
 * Turns the tile layer of a Tiled map into the level's cell codes. ReadTileLayer first makes sure
 * the layer has the map's size, then gets one global id per cell from either storage form, a JSON
 * array or base64. Each id is checked for flip bits and looked up in the tilesets, which must come
 * sorted by first gid and without overlaps. Faults go to the shared ProblemList with the layer and
 * cell named, and the codes reach the caller only when all cells could be read.
 */
#include "tiled/tiled_map_layers.hpp"

#include <algorithm>
#include <cmath>

#include "common/check_report.hpp"
#include "tiled/tiled_base64.hpp"

namespace kolo::level::tiled {
namespace {

constexpr uint32_t kFlipHorizontal = 0x80000000u;
constexpr uint32_t kFlipVertical = 0x40000000u;
constexpr uint32_t kFlipDiagonal = 0x20000000u;
constexpr uint32_t kTurnHexagonal = 0x10000000u;
// Together the top four bits, 0xF0000000. What remains of an id is at most 268435455, the same
// limit the import sets for "firstgid".
constexpr uint32_t kFlipBits = kFlipHorizontal | kFlipVertical | kFlipDiagonal | kTurnHexagonal;

// The inverse of row * width + column: with a width of 10, index 23 is column 3, row 2. The width
// must not be 0.
Cell CellOf(size_t k, MapSize size) {
  return {static_cast<int>(k % static_cast<size_t>(size.width)),
          static_cast<int>(k / static_cast<size_t>(size.width))};
}

// Joins the words of all bits that are set: 0xC0000005 gives "horizontally and vertically".
std::string FlipWords(uint32_t gid) {
  std::string out;
  const std::pair<uint32_t, const char*> words[] = {{kFlipHorizontal, "horizontally"},
                                                    {kFlipVertical, "vertically"},
                                                    {kFlipDiagonal, "diagonally"},
                                                    {kTurnHexagonal, "by 120 degrees"}};
  for (const auto& [bit, word] : words) {
    if ((gid & bit) == 0) continue;
    if (!out.empty()) out += " and ";
    out += word;
  }
  return out;
}

/// The global ids of the layer's cells, when its data can be read.
bool ReadGids(const Json& layer, const std::string& name, size_t count, ProblemList& problems,
              std::vector<uint32_t>& gids) {
  // A layer without "encoding" holds its ids as a plain JSON array, which is what "csv" means in a
  // JSON map.
  const std::string encoding = Text(Member(layer, "encoding")).value_or("csv");
  const std::string compression = Text(Member(layer, "compression")).value_or("");
  const Json* data = Member(layer, "data");
  if (encoding == "base64") {
    if (!compression.empty()) {
      problems.Add(name + ": the tile data is compressed (" + Quoted(compression) +
                   "); set the map's tile layer format to CSV");
      return false;
    }
    const std::optional<std::vector<uint32_t>> decoded = DecodeBase64Gids(Text(data).value_or(""));
    // The count must match exactly, since ReadTileLayer indexes the ids up to it.
    if (!decoded || decoded->size() != count) {
      problems.Add(name + ": the base64 tile data does not hold " + std::to_string(count) +
                   " tile ids");
      return false;
    }
    gids = *decoded;
    return true;
  }
  if (encoding != "csv") {
    problems.Add(name + ": unknown tile data encoding " + Quoted(encoding));
    return false;
  }
  if (data == nullptr || !data->is_array() || data->size() != count) {
    problems.Add(name + ": \"data\" is not an array of " + std::to_string(count) + " tile ids");
    return false;
  }
  gids.resize(count);
  for (size_t k = 0; k < count; ++k) {
    // The range covers all 32 bits, so an id with flip bits gets through here and is reported
    // later with its cell.
    const std::optional<int64_t> gid = Integer(&(*data)[k], 0, UINT32_MAX);
    if (!gid) {
      problems.Add(name + ": \"data\" is not an array of " + std::to_string(count) +
                   " tile ids: entry " + std::to_string(k) + " is " + Quoted((*data)[k].dump()));
      return false;
    }
    gids[k] = static_cast<uint32_t>(*gid);
  }
  return true;
}

/// The code of one global id (flip bits already refused), or nullopt with a problem added.
std::optional<int> CodeOfGid(uint32_t gid, const std::vector<MapTileset>& tilesets,
                             const std::string& layerName, Cell cell, ProblemList& problems) {
  if (gid == 0) return 0;
  const auto where = [&] { return layerName + ", cell " + CellText(cell); };
  // Finds the first set that begins above the gid; the set before it is the one that may own the
  // tile. With first gids 1 and 56, gid 55 is local tile 54 of the first set and gid 60 is local
  // tile 4 of the second.
  const auto after =
      std::upper_bound(tilesets.begin(), tilesets.end(), int64_t{gid},
                       [](int64_t g, const MapTileset& set) { return g < set.firstGid; });
  if (after == tilesets.begin()) {
    problems.Add(where() + ": tile id " + std::to_string(gid) + " belongs to no tileset");
    return std::nullopt;
  }
  const MapTileset& set = *(after - 1);
  const int64_t local = int64_t{gid} - set.firstGid;
  // Needed because the search looks only at where sets begin: an id in a gap, or beyond the last
  // set, still finds a set.
  if (!set.tiles.HasTile(local)) {
    problems.Add(where() + ": tile id " + std::to_string(gid) + " is past the last tile of " +
                 set.name);
    return std::nullopt;
  }
  const std::optional<int> code = set.tiles.CodeOf(local);
  if (!code) {
    problems.Add(where() + ": tile " + std::to_string(local) + " of " + set.name +
                 " carries no \"code\" property: it is not a Kolo tile");
  }
  return code;
}

// Chunks are tested first, so that such a layer gets the line about its storage rather than one
// about its size.
bool LayerFitsMap(const Json& layer, const std::string& name, MapSize size, ProblemList& problems) {
  if (Member(layer, "chunks") != nullptr) {
    problems.Add(name + ": the layer is stored in chunks, as an infinite map's are");
    return false;
  }
  const std::optional<int64_t> w = Integer(Member(layer, "width"), 0, kMaxMapSide);
  const std::optional<int64_t> h = Integer(Member(layer, "height"), 0, kMaxMapSide);
  // A missing or out-of-range size is an empty optional, which compares unequal and is refused
  // too.
  if (w != size.width || h != size.height) {
    problems.Add(name + ": the layer is not " + std::to_string(size.width) + " x " +
                 std::to_string(size.height) + " cells like the map");
    return false;
  }
  return true;
}

}  // namespace

std::string LayerName(const Json& layer) {
  return "layer " + Quoted(Text(Member(layer, "name")).value_or(""));
}

// Leaves `codes` untouched when anything fails, so a caller does not get a partly read map.
void ReadTileLayer(const Json& layer, const std::vector<MapTileset>& tilesets, MapSize size,
                   ProblemList& problems, std::vector<int16_t>& codes) {
  const std::string name = LayerName(layer);
  if (!LayerFitsMap(layer, name, size, problems)) return;
  const size_t count = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  std::vector<uint32_t> gids;
  if (!ReadGids(layer, name, count, problems, gids)) return;
  std::vector<int16_t> out(count, 0);
  bool whole = true;
  for (size_t k = 0; k < count; ++k) {
    // Must come before the lookup: with a flip bit set the id is so large that it would be
    // reported as past the last tile.
    if ((gids[k] & kFlipBits) != 0) {
      problems.Add(name + ", cell " + CellText(CellOf(k, size)) + ": the tile (id " +
                   std::to_string(gids[k] & ~kFlipBits) + ") is flipped " + FlipWords(gids[k]) +
                   "; the rules have no flipped tiles");
      whole = false;
      // Reading goes on after a bad cell, so one run reports the other bad cells as well.
      continue;
    }
    const std::optional<int> code = CodeOfGid(gids[k], tilesets, name, CellOf(k, size), problems);
    if (!code) {
      whole = false;
      continue;
    }
    out[k] = static_cast<int16_t>(*code);
  }
  if (whole) codes = std::move(out);
}

}  // namespace kolo::level::tiled
