// The tile sprite table comes from the assets folder, which a player or a level designer
// may point anywhere (--assets, KOLO_ASSETS_DIR): any text either reads as a table of
// exactly one reference per image number, or is refused with one printable line naming
// the file, without crash, leak or hang.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "level/kolo_const.hpp"
#include "level/tile_data_config.hpp"
#include "one_line.hpp"

namespace {

using kolo::fuzz::IsOnePrintableLine;

bool IsSound(const kolo::SpriteRef& ref) {
  if (ref.path.empty()) return false;
  if (!ref.rect) return true;
  const auto& r = *ref.rect;
  return r[0] >= 0 && r[1] >= 0 && r[2] >= 1 && r[3] >= 1 && r[0] <= 65535 && r[1] <= 65535 &&
         r[2] <= 65535 && r[3] <= 65535;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kolo::TileDataParseResult result = kolo::ParseTileDataConfig(text, "fuzz.json");
  if (!result.config) {
    if (!IsOnePrintableLine(result.error) || !result.error.starts_with("fuzz.json: ")) std::abort();
    return 0;
  }
  const auto& tiles = result.config->Tiles();
  if (tiles.size() != static_cast<std::size_t>(kolo::KoloConst::MAX_TILE_IMAGES)) std::abort();
  if (!IsSound(result.config->SpikeImage())) std::abort();
  for (const kolo::SpriteRef& ref : tiles)
    if (!IsSound(ref)) std::abort();
  return 0;
}
