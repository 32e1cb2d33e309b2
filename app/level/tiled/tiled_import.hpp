#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_data.hpp"
#include "tiled/tiled_tileset.hpp"

namespace kolo::level {

/// Reads the external tileset a map names by `source`, as written in the map (a path
/// relative to the map's folder, or absolute). nullopt with `error` one line, without the
/// map's name, when it cannot.
using TilesetLoader =
    std::function<std::optional<TiledTileset>(const std::string& source, std::string& error)>;

/// A Tiled map read back as a level record, or every reason it could not be.
struct TiledImport {
  std::optional<LevelData> level;   ///< present exactly when `errors` is empty
  std::vector<std::string> errors;  ///< "MAP: ..." lines, each naming the layer, cell or object
};

/// Reads a Tiled JSON map made by ExportTiledMap, or edited from one in Tiled (1.8 and
/// later: `version` may be a string or a number; an object's class may stand in "type" or
/// "class"). The map must be finite and orthogonal with 12 x 12 tiles, have the int
/// properties "level", "mStartBallSize", "mStartCol" and "mStartRow", and one tile layer;
/// each global id loses its flip bits (a flipped tile is an error: the rules have none),
/// and its tileset is the one with the greatest "firstgid" not above it, embedded or read
/// through `loadTileset`; the tile's "code" property is the cell's code. Every object of
/// the object layers is a moving spike (see ReadSpikeLayer). Image layers are ignored;
/// group layers and layer offsets are refused. The exit position, the ring total and the
/// spike ids come from the map and the spike order (FillDerivedFields). Whether the
/// level keeps the rules is for `kolo-level check`: nothing here judges that.
/// Never throws; `mapName` only names the map in the lines.
TiledImport ImportTiledMap(std::string_view mapText, std::string_view mapName,
                           const TilesetLoader& loadTileset);

}  // namespace kolo::level
