#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolo {

/// Where a tile image comes from: a sprite resource path ("Tiles/bricks") and, when the
/// image is a rectangle of a sheet, that rectangle in pixels (x, y, width, height).
struct SpriteRef {
  std::string path;
  std::optional<std::array<int, 4>> rect;

  bool operator==(const SpriteRef&) const = default;
};

/// The tile sprite table the map drawing reads: the moving spike's image and one image per
/// image number (KoloConst::IMG_..., MAX_TILE_IMAGES of them). It names sprites rather
/// than holding them, so the rules' layers stay free of the engine; the drawing resolves
/// the references through the engine's resources.
class TileDataConfig {
 public:
  TileDataConfig(SpriteRef spikeImage, std::vector<SpriteRef> tiles)
      : _spikeImage(std::move(spikeImage)), _tiles(std::move(tiles)) {}

  const SpriteRef& SpikeImage() const { return _spikeImage; }
  /// Indexed by image number; exactly MAX_TILE_IMAGES entries.
  const std::vector<SpriteRef>& Tiles() const { return _tiles; }

 private:
  SpriteRef _spikeImage;
  std::vector<SpriteRef> _tiles;
};

/// Outcome of reading a tile sprite table: the table, or none and one error line.
struct TileDataParseResult {
  std::optional<TileDataConfig> config;
  std::string error;  ///< "<fileName>: <fault>" when `config` is absent
};

/// Reads {"_spikeImage": REF, "_tiles": [REF x 67]}, where REF is a resource path string
/// or {"path": "...", "rect": [x, y, w, h]} (rect optional, width and height at least 1).
/// Refuses anything else with one line naming the file and the fault; never throws.
TileDataParseResult ParseTileDataConfig(std::string_view jsonText, std::string_view fileName);

}  // namespace kolo
