/*
 * Reads a Tiled JSON map back into a level record, gathering as many faults as can sensibly be
 * judged in one run. Control goes from the header to the map properties, then the tilesets, then
 * the layers. A bad header ends the reading at once, and a bad tileset ends it before the layers,
 * since tile ids mean nothing without their tilesets. The steps fill one LevelData and report
 * through one shared ProblemList. The derived fields are filled in last, and the level is handed
 * out only when that list is empty.
 */
#include "tiled/tiled_import.hpp"

#include <algorithm>

#include "common/derived_fields.hpp"
#include "common/problem_list.hpp"
#include "store/bounded_json.hpp"
#include "store/line_text.hpp"
#include "tiled/tiled_map_layers.hpp"

namespace kolo::level {
namespace {

using tiled::Json;
using tiled::MapSize;
using tiled::MapTileset;
using tiled::Member;
using tiled::Quoted;

// Stops at the first fault, unlike the later steps, because everything after it depends on a
// finite map of a known size. `size` is set only on success.
bool ReadHeader(const Json& map, ProblemList& problems, MapSize& size) {
  if (!map.is_object()) {
    problems.Add("the document is not a JSON object");
    return false;
  }
  // A missing "type" is taken as a map. A tileset file names its own type and is refused here with
  // a clear line.
  const std::string type = tiled::Text(Member(map, "type")).value_or("map");
  if (type != "map") {
    problems.Add("the file is a Tiled " + Quoted(type) + ", not a map");
    return false;
  }
  // A missing "infinite" counts as finite, but a value that is not a boolean is refused like true.
  if (const Json* infinite = Member(map, "infinite");
      infinite != nullptr && (!infinite->is_boolean() || infinite->get<bool>())) {
    problems.Add(
        "the map is infinite; a level has a fixed size (untick \"Infinite\" in the "
        "map's properties)");
    return false;
  }
  const std::string orientation = tiled::Text(Member(map, "orientation")).value_or("orthogonal");
  if (orientation != "orthogonal") {
    problems.Add("the map is " + Quoted(orientation) + "; a level is orthogonal");
    return false;
  }
  const std::optional<int64_t> tw = tiled::Integer(Member(map, "tilewidth"), 0, INT32_MAX);
  const std::optional<int64_t> th = tiled::Integer(Member(map, "tileheight"), 0, INT32_MAX);
  // An empty optional compares unequal to 12, so a missing or non-integer size is refused by the
  // same test.
  if (tw != tiled::kCellPx || th != tiled::kCellPx) {
    problems.Add("the map's tiles are not 12 x 12 pixels, the size of a level's cells");
    return false;
  }
  const std::optional<int64_t> w = tiled::Integer(Member(map, "width"), 1, tiled::kMaxMapSide);
  const std::optional<int64_t> h = tiled::Integer(Member(map, "height"), 1, tiled::kMaxMapSide);
  // Each side is already within 2^20 here, so the product cannot overflow an int64_t.
  if (!w || !h || *w * *h > tiled::kMaxMapCells) {
    problems.Add("the map's width and height are not whole numbers 1.." +
                 std::to_string(tiled::kMaxMapSide) + " with at most " +
                 std::to_string(tiled::kMaxMapCells) + " cells");
    return false;
  }
  size = {static_cast<int>(*w), static_cast<int>(*h)};
  return true;
}

// Reports every missing or unusable property before returning, so they can be corrected in one go.
void ReadProperties(const Json& map, ProblemList& problems, LevelData& level) {
  // These pointers run parallel to kMapProperties: entry k receives the property named at k. A
  // change to one list needs the same change in the other, or values land in the wrong fields.
  int* fields[] = {&level.level, &level.mStartBallSize, &level.mStartCol, &level.mStartRow};
  for (size_t k = 0; k < std::size(tiled::kMapProperties); ++k) {
    const char* key = tiled::kMapProperties[k];
    const Json* value = tiled::Property(map, key);
    // An int property is required: 3 is taken, while 3.0 and "3" are refused.
    const std::optional<int64_t> v = tiled::Integer(value, INT32_MIN, INT32_MAX);
    if (!v) {
      problems.Add(std::string("map property \"") + key + "\" is " +
                   (value == nullptr ? "missing" : "not a whole number (an int property)"));
      continue;
    }
    *fields[k] = static_cast<int>(*v);
  }
}

/// A tileset entry of the map before its tiles are read: where it begins, and its name.
struct TilesetEntry {
  // Points into the parsed map, which must therefore outlive this record.
  const Json* entry = nullptr;
  int64_t firstGid = 1;
  std::string name;
  // Set for an external tileset, read through the loader; when empty, the tiles are embedded in
  // `entry` itself.
  std::optional<std::string> source;
};

std::optional<TilesetEntry> ReadTilesetEntry(const Json& entry, size_t index,
                                             ProblemList& problems) {
  TilesetEntry set;
  set.entry = &entry;
  // The upper limit 0x0FFFFFFF is the largest id that leaves the top four bits free, which the
  // tile layer reader treats as flip bits.
  const std::optional<int64_t> first = tiled::Integer(Member(entry, "firstgid"), 1, 0x0FFFFFFF);
  set.source = tiled::Text(Member(entry, "source"));
  // The name used in error lines is the source if there is one, else the tileset's own name, else
  // its position in the file, such as "#0".
  set.name =
      "tileset " +
      Quoted(set.source ? *set.source
                        : tiled::Text(Member(entry, "name")).value_or("#" + std::to_string(index)));
  if (!first) {
    problems.Add(set.name + ": \"firstgid\" is not a whole number 1..268435455");
    return std::nullopt;
  }
  set.firstGid = *first;
  return set;
}

// Returns the tilesets in ascending order of their first gid, without overlaps. On a fault the
// result may be partial; the caller notices that by the problem count.
std::vector<MapTileset> ReadTilesets(const Json& map, const TilesetLoader& loadTileset,
                                     ProblemList& problems) {
  std::vector<MapTileset> sets;
  const Json* entries = Member(map, "tilesets");
  if (entries == nullptr || !entries->is_array()) {
    problems.Add("the map has no \"tilesets\" array");
    return sets;
  }
  std::vector<TilesetEntry> found;
  for (size_t k = 0; k < entries->size(); ++k) {
    std::optional<TilesetEntry> set = ReadTilesetEntry((*entries)[k], k, problems);
    if (set) found.push_back(std::move(*set));
  }
  // CodeOfGid finds a tile's set by binary search and needs this order. The stable sort keeps
  // equal first gids in file order, so the line about them names the later entry first.
  std::stable_sort(found.begin(), found.end(), [](const TilesetEntry& a, const TilesetEntry& b) {
    return a.firstGid < b.firstGid;
  });
  // The ranges of gids must not overlap. The first overlap is the one line: the map is
  // refused before its other tilesets are read, however many there are.
  for (size_t k = 1; k < found.size(); ++k) {
    // Checked before any tileset is loaded; two sets starting at one gid would make its tile
    // ambiguous.
    if (found[k].firstGid == found[k - 1].firstGid) {
      problems.Add(found[k].name + " has the same \"firstgid\" as " + found[k - 1].name);
      return sets;
    }
  }
  for (const TilesetEntry& entry : found) {
    std::string error;
    std::optional<TiledTileset> tiles = entry.source ? loadTileset(*entry.source, error)
                                                     : TiledTileset::FromJson(*entry.entry, error);
    if (!tiles) {
      problems.Add(entry.name + ": " + error);
      // The remaining tilesets are still loaded, so each one that cannot be read gets its line.
      continue;
    }
    if (!sets.empty()) {
      const MapTileset& before = sets.back();
      const int64_t last = before.firstGid + before.tiles.tileCount() - 1;
      // With a first gid of 1 and 55 tiles the set before ends at gid 55: a next set at 55 is
      // refused, one at 56 is accepted. Gaps between sets are allowed.
      if (entry.firstGid <= last) {
        problems.Add(entry.name + " begins at gid " + std::to_string(entry.firstGid) +
                     ", among the gids " + std::to_string(before.firstGid) + ".." +
                     std::to_string(last) + " of " + before.name);
        return sets;
      }
    }
    sets.push_back({entry.firstGid, entry.name, std::move(*tiles)});
  }
  return sets;
}

// Any nonzero offset counts, in pixels or in cells, whole or fractional. A missing or non-numeric
// member counts as no shift.
bool LayerIsShifted(const Json& layer) {
  for (const char* key : {"offsetx", "offsety", "x", "y"}) {
    const std::optional<double> v = tiled::Number(Member(layer, key));
    if (v && *v != 0) return true;
  }
  return false;
}

/// Reads the tile layer into `level.tileMap` and the spike layers into its spikes.
void ReadLayers(const Json& map, const std::vector<MapTileset>& tilesets, MapSize size,
                ProblemList& problems, LevelData& level) {
  const Json* layers = Member(map, "layers");
  if (layers == nullptr || !layers->is_array()) {
    problems.Add("the map has no \"layers\" array");
    return;
  }
  // Shared by all object layers, so spikes spread over several layers end up in one list, in layer
  // order.
  tiled::SpikeSet spikes;
  bool tileLayer = false;
  for (const Json& layer : *layers) {
    const std::string type = tiled::Text(Member(layer, "type")).value_or("");
    const std::string name = tiled::LayerName(layer);
    if (type == "imagelayer") continue;  // a picture under the map holds no level data
    if (type != "tilelayer" && type != "objectgroup") {
      problems.Add(name + ": a " + Quoted(type) + " layer; a level has one tile layer and " +
                   "object layers of moving spikes (no groups)");
    } else if (type == "tilelayer" && tileLayer) {
      problems.Add(name + ": a second tile layer; a level has one");
    } else if (LayerIsShifted(layer)) {
      problems.Add(name + ": the layer is shifted off the map's grid (its offset is not 0)");
    } else if (type == "objectgroup") {
      tiled::ReadSpikeLayer(layer, size, problems, spikes);
    } else {
      tiled::ReadTileLayer(layer, tilesets, size, problems, level.tileMap);
    }
    // Set even when the layer was refused or its cells were faulty, so a broken tile layer does
    // not also bring the line that the map has none.
    tileLayer = tileLayer || type == "tilelayer";
  }
  if (!tileLayer) problems.Add("the map has no tile layer");
  level.MoveSpikes = std::move(spikes.spikes);
}

void ReadMap(const Json& map, const TilesetLoader& loadTileset, ProblemList& problems,
             LevelData& level) {
  MapSize size;
  if (!ReadHeader(map, problems, size)) return;
  level.mTileMapWidth = size.width;
  level.mTileMapHeight = size.height;
  ReadProperties(map, problems, level);
  // Without every tileset the cells cannot be read; the rest can still be judged.
  const size_t before = problems.count();
  const std::vector<MapTileset> tilesets = ReadTilesets(map, loadTileset, problems);
  // Compares counts instead of testing for an empty list, because faults from ReadProperties may
  // be there already and should not keep the layers from being read.
  if (problems.count() != before) return;
  ReadLayers(map, tilesets, size, problems, level);
}

}  // namespace

TiledImport ImportTiledMap(std::string_view mapText, std::string_view mapName,
                           const TilesetLoader& loadTileset) {
  ProblemList problems(QuoteForLine(mapName, kMaxQuotedPathBytes));
  TiledImport out;
  try {
    const BoundedJson<Json> parsed = ParseBoundedJson<Json>(mapText);
    if (!parsed.value) {
      // The JSON library starts its messages with a bracketed tag; the text up to and including "]
      // " is dropped, so the line begins with the actual cause.
      std::string_view what = parsed.error;
      if (const auto cut = what.find("] "); cut != std::string_view::npos)
        what.remove_prefix(cut + 2);
      problems.Add("not valid JSON: " + Quoted(what));
    } else {
      LevelData level;
      ReadMap(*parsed.value, loadTileset, problems, level);
      if (problems.empty()) {
        // Runs after the layers are complete, because the derived values come from the tiles and
        // the spike order.
        FillDerivedFields(level);
        out.level = std::move(level);
      }
    }
  } catch (const std::bad_alloc&) {
    problems.Add("too large to read");
  } catch (const Json::exception& e) {
    problems.Add(std::string("cannot read: ") + Quoted(e.what()));
  }
  out.errors = problems.Lines();
  // Keeps the promise of TiledImport that a level and errors do not come together.
  if (!out.errors.empty()) out.level.reset();
  return out;
}

}  // namespace kolo::level
