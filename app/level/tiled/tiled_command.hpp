#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/level_check.hpp"

namespace kolo::level {

/// What `kolo-level export-tiled` and `import-tiled` were asked (read by kolo-level's
/// command line).
struct TiledOptions {
  std::string in;
  std::string out;
  /// Export only: the assets folder whose Tiled/ holds the shipped tileset.
  std::string assets;
};

/// `kolo-level export-tiled LEVEL.json -o MAP.tmj [--assets DIR]`: writes the level as a
/// Tiled map, and beside it the tileset "kolo_tiles.tsj" with its atlas "kolo_tiles.png"
/// copied from DIR/Tiled. Warnings on standard output, errors on standard error. Returns 0
/// when written, 2 when nothing could be.
int RunExportTiled(const TiledOptions& options);

/// `kolo-level import-tiled MAP.tmj -o LEVEL.json`: reads the map back as a level and
/// holds it to every `kolo-level check` rule, whose lines it prints as check does (naming
/// LEVEL.json). Writes the level, laid out like the shipped files, only when no rule is
/// broken. Returns 0 when written, 1 when a rule is broken (nothing written), 2 when the
/// map cannot be read or mapped (one line on standard error for each thing it cannot map,
/// naming the layer, cell or object).
int RunImportTiled(const TiledOptions& options);

/// A Tiled map read from its file as import-tiled reads it: its external tilesets beside
/// it, mapped to a level, laid out like the shipped files and held to every check rule.
struct TiledLevelFile {
  /// Why there is no level: the map cannot be read (one line, `unreadable`) or mapped
  /// (one line per fault, each naming the map). When set, nothing below is.
  std::vector<std::string> errors;
  bool unreadable = false;
  std::string levelText;  ///< the level file's text
  FileCheck check;        ///< its check, whose lines name `levelName`
};

/// Reads the map at `mapPath`; `levelName` names the level in the check's lines. Used by
/// import-tiled and by the game's trial of one level (kolo --level MAP.tmj).
TiledLevelFile ReadTiledLevel(const std::string& mapPath, std::string_view levelName);

}  // namespace kolo::level
