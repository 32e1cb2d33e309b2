#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "level/level_data.hpp"
#include "tiled/tiled_tileset.hpp"

namespace kolo::level {

/// A level made into a Tiled map, or why it could not be.
struct TiledExport {
  std::string mapText;                ///< the map's JSON; empty when `errors` is not
  std::vector<std::string> errors;    ///< one line each, "LEVEL: ..."
  std::vector<std::string> warnings;  ///< "warning: LEVEL: ...", about what import changes
};

/// Makes `level` a Tiled JSON map (the form Tiled 1.8 writes, finite, orthogonal, 12-pixel
/// tiles, sky-blue background): the tile layer "Tiles" holds every cell's code as the
/// global id of `tileset`'s tile with that code (first gid 1, referenced as
/// `tilesetSource`), code 0 as no tile; map properties "level", "mStartBallSize",
/// "mStartCol" and "mStartRow"; the object layer "MoveSpikes" one rectangle of type
/// "MoveSpike" per moving spike, in record order, covering its patrol rectangle, with
/// "mMODirectionX", "mMODirectionY", "mMOOffsetX" and "mMOOffsetY" as int properties.
///
/// The exit position, the ring total and the spike ids are not in the map: import derives
/// them, so a level whose stored values differ gets a warning for each. The drawing flag
/// 128 is not editor material: a cell carrying it is exported without it, with a warning.
/// Refused: a map shape the level reader refuses, a cell code the tileset has no tile for
/// (the high bits set, a base code past 54), a spike rectangle without area.
/// `levelName` names the level in the lines.
TiledExport ExportTiledMap(const LevelData& level, std::string_view levelName,
                           const TiledTileset& tileset, std::string_view tilesetSource);

}  // namespace kolo::level
