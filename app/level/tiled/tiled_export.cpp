/*
 * Turns a level record into the text of a Tiled JSON map, collecting faults and warnings instead
 * of stopping at the first one. The shape is judged first, because the later steps index cells by
 * the map's width. Then the tile codes become global ids, the moving spikes become rectangle
 * objects, and stored values that import would replace are warned about. The JSON document is
 * built only when no problem was added. Its tile data is written last, over a placeholder string
 * in the finished text, so that the text shows one map row per line.
 */
#include "tiled/tiled_export.hpp"

#include <cstdint>

#include "common/check_report.hpp"
#include "common/derived_fields.hpp"
#include "common/problem_list.hpp"
#include "level/kolo_const.hpp"
#include "store/line_text.hpp"

namespace kolo::level {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Stands for the tile data while the document is written, then gives way to the codes laid
// out one map row a line, so that a map reads like the level in a text editor too.
constexpr const char* kDataMark = "@tile rows@";

// Guards the rest of the export: the cell arithmetic in TileIds divides by the width, and DataRows
// breaks lines by it.
bool CheckShape(const LevelData& level, ProblemList& problems) {
  const int64_t w = level.mTileMapWidth;
  const int64_t h = level.mTileMapHeight;
  // The sides are bounded before they are multiplied. With both at most 2^20 the product is at
  // most 2^40, which an int64_t holds.
  if (w < 1 || h < 1 || w > tiled::kMaxMapSide || h > tiled::kMaxMapSide ||
      w * h > tiled::kMaxMapCells) {
    problems.Add("the map of " + std::to_string(w) + " x " + std::to_string(h) +
                 " cells is not one the game reads");
    return false;
  }
  // A tileMap of another length would shift rows or leave cells without a code, so it is refused
  // rather than padded or cut.
  if (static_cast<int64_t>(level.tileMap.size()) != w * h) {
    problems.Add("tileMap holds " + std::to_string(level.tileMap.size()) + " codes, not " +
                 std::to_string(w) + " x " + std::to_string(h));
    return false;
  }
  return true;
}

/// The global tile id of every cell, row after row.
std::vector<uint32_t> TileIds(const LevelData& level, const TiledTileset& tileset,
                              ProblemList& problems, ProblemList& warnings) {
  // Starts as all zeros, and 0 is Tiled's id for a cell without a tile. Empty and refused cells
  // therefore need no write of their own.
  std::vector<uint32_t> gids(level.tileMap.size(), 0);
  for (size_t k = 0; k < level.tileMap.size(); ++k) {
    const int stored = level.tileMap[k];
    // Cells are stored row after row, column first in Cell: with a width of 10, index 23 is column
    // 3, row 2.
    const Cell cell{static_cast<int>(k % static_cast<size_t>(level.mTileMapWidth)),
                    static_cast<int>(k / static_cast<size_t>(level.mTileMapWidth))};
    int code = stored;
    // Code 130 is 128 + 2, so it is exported as 2 with a warning. A negative code keeps its bits
    // and goes on to the tile code test below, since clearing one bit would not make it a valid
    // code.
    if (code >= 0 && (code & KoloConst::TILE_DIRTY) != 0) {
      code &= ~KoloConst::TILE_DIRTY;
      warnings.Add("cell " + CellText(cell) + ": code " + std::to_string(stored) +
                   " carries the drawing flag 128, which no rule reads; the map holds " +
                   std::to_string(code) + " there");
    }
    // Tested after the flag is cleared, so a stored 128 becomes an empty cell too, with its
    // warning.
    if (code == KoloConst::ID_EMPTY_SPACE) continue;
    const std::optional<int> id =
        TiledTileset::IsTileCode(code) ? tileset.LocalIdOf(code) : std::nullopt;
    // The line quotes the stored code, not the masked one, so that it can be found in the level
    // file. The loop goes on, to report the other bad cells as well.
    if (!id) {
      problems.Add("cell " + CellText(cell) + ": code " + std::to_string(stored) +
                   (TiledTileset::IsTileCode(code)
                        ? " has no tile in the tileset"
                        : " is no tile code (base codes 0..54, plus 64 under water)"));
      continue;
    }
    // Local ids count from 0 and the map references the tileset with "firstgid" 1, so local id 0
    // becomes gid 1. This offset must agree with the "firstgid" in MapDocument.
    gids[k] = static_cast<uint32_t>(*id) + 1;
  }
  return gids;
}

// Builds one entry of a Tiled "properties" array. Import accepts these values only as JSON
// integers, so the value must stay a number and not become text.
OrderedJson IntProperty(const char* name, int value) {
  return OrderedJson{{"name", name}, {"type", "int"}, {"value", value}};
}

// Turns the patrol rectangles from cells into pixels, in record order, because import numbers the
// spikes by their order.
OrderedJson SpikeObjects(const LevelData& level, ProblemList& problems) {
  OrderedJson objects = OrderedJson::array();
  for (size_t k = 0; k < level.MoveSpikes.size(); ++k) {
    const MoveSpikeData& d = level.MoveSpikes[k];
    // The bottom right corner is exclusive. Corners (3, 4) and (6, 5) span 3 columns and 1 row,
    // which gives x 36, y 48, width 36 and height 12 in pixels.
    const int cols = d.mMOBotRightX - d.mMOTopLeftX;
    const int rows = d.mMOBotRightY - d.mMOTopLeftY;
    if (cols < 1 || rows < 1) {
      problems.Add("MoveSpikes[" + std::to_string(k) + "]: the patrol rectangle " +
                   CellText({d.mMOTopLeftX, d.mMOTopLeftY}) + "-" +
                   CellText({d.mMOBotRightX, d.mMOBotRightY}) + " holds no cell");
      continue;
    }
    OrderedJson o;
    o["height"] = rows * tiled::kCellPx;
    // Object ids run from 1 without gaps when no spike is refused, which MapDocument relies on for
    // "nextobjectid".
    o["id"] = k + 1;
    o["name"] = "spike " + std::to_string(k + 1);
    o["properties"] = {IntProperty("mMODirectionX", d.mMODirectionX),
                       IntProperty("mMODirectionY", d.mMODirectionY),
                       IntProperty("mMOOffsetX", d.mMOOffsetX),
                       IntProperty("mMOOffsetY", d.mMOOffsetY)};
    o["rotation"] = 0;
    o["type"] = tiled::kSpikeClass;
    o["visible"] = true;
    o["width"] = cols * tiled::kCellPx;
    o["x"] = d.mMOTopLeftX * tiled::kCellPx;
    o["y"] = d.mMOTopLeftY * tiled::kCellPx;
    objects.push_back(std::move(o));
  }
  return objects;
}

/// Warns about each stored value that import will replace by the one the map implies.
void WarnAboutDerived(const LevelData& level, ProblemList& warnings) {
  // The same derivation rules are applied here as a preview, so the warnings tell what a round
  // trip through the map would change. The level itself is left as it is.
  const DerivedFields derived = DeriveFields(level);
  if (level.mTotalNumRings != derived.rings) {
    warnings.Add("mTotalNumRings is " + std::to_string(level.mTotalNumRings) +
                 ", but the map has " + std::to_string(derived.rings) +
                 (derived.rings == 1 ? " active ring" : " active rings") + "; import writes " +
                 std::to_string(derived.rings));
  }
  if (level.mExitPosX != derived.exitCol || level.mExitPosY != derived.exitRow) {
    warnings.Add("mExitPosX, mExitPosY are " + std::to_string(level.mExitPosX) + ", " +
                 std::to_string(level.mExitPosY) + "; import writes the exit's cell " +
                 CellText({derived.exitCol, derived.exitRow}));
  }
  for (size_t k = 0; k < level.MoveSpikes.size(); ++k) {
    // The expected id is the record's position counted from 1: MoveSpikes[0] should have id 1.
    if (level.MoveSpikes[k].id == static_cast<int>(k + 1)) continue;
    warnings.Add("MoveSpikes[" + std::to_string(k) + "].id is " +
                 std::to_string(level.MoveSpikes[k].id) + "; import numbers the spikes 1.." +
                 std::to_string(level.MoveSpikes.size()) + " in order, as the game does");
  }
}

// The "data" member holds the placeholder for now; ExportTiledMap puts the ids in its place once
// the document is text. The layer ids 1 here and 2 in SpikeLayer must stay below "nextlayerid" in
// MapDocument.
OrderedJson TileLayer(const LevelData& level) {
  return OrderedJson{{"data", kDataMark},
                     {"height", level.mTileMapHeight},
                     {"id", 1},
                     {"name", tiled::kTileLayer},
                     {"opacity", 1},
                     {"type", "tilelayer"},
                     {"visible", true},
                     {"width", level.mTileMapWidth},
                     {"x", 0},
                     {"y", 0}};
}

// Takes over the finished object array. The "index" draw order keeps the objects in array order,
// which is the spike order.
OrderedJson SpikeLayer(OrderedJson objects) {
  return OrderedJson{{"draworder", "index"},
                     {"id", 2},
                     {"name", tiled::kSpikeLayer},
                     {"objects", std::move(objects)},
                     {"opacity", 1},
                     {"type", "objectgroup"},
                     {"visible", true},
                     {"x", 0},
                     {"y", 0}};
}

// Keys are written in the order they are assigned, since ordered_json keeps insertion order.
// "layers" must come before "tilesets", because the placeholder search takes the first match in
// the text.
OrderedJson MapDocument(const LevelData& level, OrderedJson objects,
                        std::string_view tilesetSource) {
  // Counted before the objects are moved into the layer below; afterwards the array can no longer
  // be relied on for its size.
  const size_t spikes = objects.size();
  OrderedJson map;
  map["backgroundcolor"] = "#b0e0f0";  // the game's sky behind every cell
  map["compressionlevel"] = -1;
  map["height"] = level.mTileMapHeight;
  map["infinite"] = false;
  map["layers"] = {TileLayer(level), SpikeLayer(std::move(objects))};
  map["nextlayerid"] = 3;
  // One past the highest object id in use: with 3 spikes the next object drawn in Tiled gets id 4.
  map["nextobjectid"] = spikes + 1;
  map["orientation"] = "orthogonal";
  map["properties"] = {
      IntProperty("level", level.level), IntProperty("mStartBallSize", level.mStartBallSize),
      IntProperty("mStartCol", level.mStartCol), IntProperty("mStartRow", level.mStartRow)};
  map["renderorder"] = "right-down";
  map["tiledversion"] = "1.8.2";
  map["tileheight"] = tiled::kCellPx;
  map["tilesets"] = {{{"firstgid", 1}, {"source", std::string(tilesetSource)}}};
  map["tilewidth"] = tiled::kCellPx;
  map["type"] = "map";
  map["version"] = "1.8";
  map["width"] = level.mTileMapWidth;
  return map;
}

// Breaks the line before each index that is a multiple of the width, except 0. Six ids with a
// width of 3 become "[1, 2, 3," and, on the next line after the indent, "4, 5, 6]".
std::string DataRows(const std::vector<uint32_t>& gids, int width, const std::string& indent) {
  std::string out = "[";
  for (size_t k = 0; k < gids.size(); ++k) {
    if (k > 0) out += k % static_cast<size_t>(width) == 0 ? ",\n" + indent : ", ";
    out += std::to_string(gids[k]);
  }
  out += "]";
  return out;
}

}  // namespace

TiledExport ExportTiledMap(const LevelData& level, std::string_view levelName,
                           const TiledTileset& tileset, std::string_view tilesetSource) {
  ProblemList problems(QuoteForLine(levelName, kMaxQuotedPathBytes));
  ProblemList warnings("warning: " + QuoteForLine(levelName, kMaxQuotedPathBytes));
  TiledExport out;
  if (CheckShape(level, problems)) {
    const std::vector<uint32_t> gids = TileIds(level, tileset, problems, warnings);
    OrderedJson objects = SpikeObjects(level, problems);
    WarnAboutDerived(level, warnings);
    // Every step above has run by now, so one export lists the faults of the tiles and of the
    // spikes together.
    if (problems.empty()) {
      out.mapText = MapDocument(level, std::move(objects), tilesetSource).dump(1) + "\n";
      // The quotes belong to the mark, so the whole JSON string is replaced and an array stands in
      // its place.
      const std::string mark = std::string("\"") + kDataMark + "\"";
      const size_t at = out.mapText.find(mark);
      const size_t lineStart = out.mapText.rfind('\n', at) + 1;
      // One space more than the column of the opening bracket, so later rows line up under the
      // first id. With the mark at column 11 of its line, the indent is 12 spaces.
      const std::string indent(at - lineStart + 1, ' ');
      out.mapText.replace(at, mark.size(), DataRows(gids, level.mTileMapWidth, indent));
    }
  }
  out.errors = problems.Lines();
  // Warnings are handed over even when errors stop the export.
  out.warnings = warnings.Lines();
  return out;
}

}  // namespace kolo::level
