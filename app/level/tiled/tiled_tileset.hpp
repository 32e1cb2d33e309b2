#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tiled/tiled_json.hpp"

namespace kolo::level {

/// The tile codes of one Tiled tileset: the int property "code" of each tile, by local
/// tile id. A code is a base code 0..54, plus 64 for a cell under water; the drawing flag
/// 128 and the high bits are not editor material and no tile may carry them.
class TiledTileset {
 public:
  /// Whether `code` is one a tile may carry: 0..54 or 64..118.
  static bool IsTileCode(int code);

  /// Reads a tileset from its JSON: the whole of a tileset file (.tsj), or a map's
  /// embedded entry (its "firstgid" is the map's business). "tilecount" gives the number
  /// of tiles, else one more than the largest id in "tiles". Refused, with `error` one line
  /// without a file name: not an object, a "type" other than "tileset", a tile count or
  /// tile id that is not a whole number in range, two entries for one tile, a "code" that
  /// is not an integer tile code. Tiles without a "code" are kept as tiles with no code.
  static std::optional<TiledTileset> FromJson(const tiled::Json& doc, std::string& error);

  /// Reads the tileset file at `path`: a regular file of at most 16 MiB holding JSON
  /// nested at most 64 levels. `error` gets one line without the path on failure.
  static std::optional<TiledTileset> ReadFile(const std::filesystem::path& path,
                                              std::string& error);

  /// The code of local tile `localId`: nullopt when the tileset has no such tile or the
  /// tile carries no code.
  std::optional<int> CodeOf(long long localId) const;
  /// The lowest local id whose tile carries `code`, or nullopt.
  std::optional<int> LocalIdOf(int code) const;
  /// Whether the tileset holds a tile with this local id (with or without a code).
  bool HasTile(long long localId) const { return localId >= 0 && localId < _tileCount; }

  const std::string& name() const { return _name; }
  int tileCount() const { return _tileCount; }

 private:
  std::string _name;
  int _tileCount = 0;
  std::map<int, int> _codeById;
  std::map<int, int> _idByCode;
};

}  // namespace kolo::level
