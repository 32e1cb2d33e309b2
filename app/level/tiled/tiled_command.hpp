#pragma once

#include <string>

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

}  // namespace kolo::level
