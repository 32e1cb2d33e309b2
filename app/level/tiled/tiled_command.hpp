#pragma once

#include <string>
#include <vector>

namespace kolo::level {

/// `kolo-level export-tiled LEVEL.json -o MAP.tmj [--assets DIR]`: writes the level as a
/// Tiled map, and beside it the tileset "kolo_tiles.tsj" with its atlas "kolo_tiles.png"
/// copied from DIR/Tiled (default: the source tree's assets). Warnings on standard output,
/// errors on standard error. Returns 0 when written, 2 when nothing could be.
int RunExportTiled(const std::vector<std::string>& args);

/// `kolo-level import-tiled MAP.tmj -o LEVEL.json`: reads the map back as a level and
/// holds it to every `kolo-level check` rule, whose lines it prints as check does (naming
/// LEVEL.json). Writes the level, laid out like the shipped files, only when no rule is
/// broken. Returns 0 when written, 1 when a rule is broken (nothing written), 2 when the
/// map cannot be read or mapped (one line on standard error for each thing it cannot map,
/// naming the layer, cell or object).
int RunImportTiled(const std::vector<std::string>& args);

}  // namespace kolo::level
