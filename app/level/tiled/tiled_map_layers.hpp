#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/problem_list.hpp"
#include "level/level_data.hpp"
#include "tiled/tiled_json.hpp"
#include "tiled/tiled_tileset.hpp"

// The layers of a Tiled map as the importer reads them. Every problem is one line in
// `problems` naming the layer and the cell or object.
namespace kolo::level::tiled {

/// A map's tilesets, each with its first global id, sorted by it.
struct MapTileset {
  int64_t firstGid = 1;
  std::string name;  ///< printable, for lines: the file it came from, or its own name
  TiledTileset tiles;
};

/// The map's size in cells.
struct MapSize {
  int width = 0;
  int height = 0;
};

/// Reads the tile layer `layer` of a finite map: one global id per cell (CSV array, or
/// uncompressed base64), flip bits refused, each id turned into its tile's code through
/// the tileset with the greatest first gid not above it; id 0 (no tile) is code 0. Fills
/// `codes` with width x height codes, row after row, when the layer can be read.
void ReadTileLayer(const Json& layer, const std::vector<MapTileset>& tilesets, MapSize size,
                   ProblemList& problems, std::vector<int16_t>& codes);

/// The moving spikes read so far, and which of them covers each cell.
struct SpikeSet {
  std::vector<MoveSpikeData> spikes;
  std::vector<std::string> names;  ///< "layer \"L\", object N" of each spike, for lines
  std::vector<uint32_t> owner;     ///< per cell: 1 + the index of its spike, 0 when free;
                                   ///< empty until the first spike layer with objects
};

/// Reads every object of the object layer `layer` as a moving spike: a rectangle of class
/// or type "MoveSpike" on the 12-pixel grid, inside the map, not rotated, with the four
/// int properties of its motion, covering no cell of an earlier spike. Appends the spikes
/// in object order to `set`; its `owner` is sized to the map when first needed.
void ReadSpikeLayer(const Json& layer, MapSize size, ProblemList& problems, SpikeSet& set);

/// "layer \"NAME\"" for a line.
std::string LayerName(const Json& layer);

}  // namespace kolo::level::tiled
