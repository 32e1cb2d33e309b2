// The tileset's atlas against the game's own drawing: every tile the game's tile canvas
// draws an image for is that image over the cell's background, pixel for pixel; the
// editor's own marks are where the tool says. Needs the presentation layer.
#ifdef KOLO_LEVEL_DRAW

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "presentation/tile_canvas.hpp"
#include "tiled_fixture.hpp"

namespace kolo::test {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
using Rgba = std::array<int, 4>;

Surface LoadRgba(const fs::path& file) {
  Surface raw(IMG_Load(file.c_str()));
  if (!raw) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Rgba Pixel(const SDL_Surface& s, int x, int y) {
  const auto* p = static_cast<const uint8_t*>(s.pixels) + y * s.pitch + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

Rgba Colour(int packed) {
  return {(packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF, 255};
}

/// `top` laid over the opaque `under` with straight alpha, as the art tool blends.
Rgba Over(const Rgba& top, const Rgba& under) {
  const double a = top[3] / 255.0;
  Rgba out{0, 0, 0, 255};
  for (int k = 0; k < 3; ++k)
    out[k] = static_cast<int>(std::lround(top[k] * a + under[k] * (1 - a)));
  return out;
}

/// The sprite file of what the tile canvas shows for `look`, or empty for none.
fs::path SpriteOf(const TileCanvas::CellLook& look, const nlohmann::json& table) {
  static const char* kTurned[] = {"_right_wall", "_ceiling", "_left_wall"};
  const fs::path assets = KOLO_ASSETS_DIR;
  if (look.image >= 0) return assets / (table["_tiles"][look.image].get<std::string>() + ".png");
  if (look.turned < 0) return {};
  const std::string base = look.gravityOrJump == 52 ? "gravity" : "jump";
  return assets / ("Sprites/Tiles/" + base + kTurned[look.turned] + ".png");
}

/// The edge the editor marks on a deflator or inflator: 0 floor, 1 left, 2 ceiling, 3 right.
int MarkedEdge(int base) {
  return base >= 39 && base <= 46 ? (base - 39) % 4 : -1;
}

bool OnEdge(int edge, int x, int y) {
  return (edge == 0 && y == 11) || (edge == 1 && x == 0) || (edge == 2 && y == 0) ||
         (edge == 3 && x == 11);
}

TEST(TiledAtlas, EachTileIsWhatTheGameDrawsForItsCode) {
  const Surface atlas = LoadRgba(kShippedTiled / "kolo_tiles.png");
  ASSERT_TRUE(atlas) << IMG_GetError();
  const nlohmann::json tsj = nlohmann::json::parse(ReadText(kShippedTiled / "kolo_tiles.tsj"));
  const int columns = tsj["columns"].get<int>();
  ASSERT_EQ(atlas->w, columns * 12);
  ASSERT_EQ(atlas->h, (ShippedTileset().tileCount() + columns - 1) / columns * 12);
  const nlohmann::json table =
      nlohmann::json::parse(ReadText(fs::path(KOLO_ASSETS_DIR) / "Config/TileDataConfig.json"));
  int drawn = 0;
  for (int id = 0; id < ShippedTileset().tileCount(); ++id) {
    const int code = *ShippedTileset().CodeOf(id);
    SCOPED_TRACE("code " + std::to_string(code));
    const TileCanvas::CellLook look = TileCanvas::LookOf(code);
    const Rgba back = Colour(look.wet ? TileCanvas::WATER_COLOUR : TileCanvas::BACKGROUND_COLOUR);
    const int ox = id % columns * 12;
    const int oy = id / columns * 12;
    const fs::path spriteFile = SpriteOf(look, table);
    const Surface sprite = spriteFile.empty() ? nullptr : LoadRgba(spriteFile);
    ASSERT_TRUE(spriteFile.empty() || sprite) << spriteFile;
    const int edge = MarkedEdge(code & 63);
    int differ = 0;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        const Rgba got = Pixel(*atlas, ox + x, oy + y);
        ASSERT_EQ(got[3], 255) << "tiles are opaque";
        const Rgba want = sprite ? Over(Pixel(*sprite, x, y), back) : back;
        if (OnEdge(edge, x, y)) {
          EXPECT_EQ(got, (Rgba{255, 64, 255, 255})) << x << ", " << y;
        } else if (sprite) {
          for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(got[k], want[k], 1) << x << ", " << y;
        }
        differ += got != back;
      }
    }
    drawn += sprite ? 1 : 0;
    // Empty space and open water are the bare background; every other code shows something.
    if ((code & 63) == 0) {
      EXPECT_EQ(differ, 0);
    } else {
      EXPECT_GT(differ, 0);
    }
  }
  EXPECT_EQ(drawn, 2 * 32);  // codes 1..6, 8 and 30..54, each dry and wet
}

}  // namespace
}  // namespace kolo::test

#endif  // KOLO_LEVEL_DRAW
