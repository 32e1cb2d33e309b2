#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level/kolo_const.hpp"

// The shipped sprites and sounds as the game reads them (SDL_image, SDL's WAV reader),
// and the images the collision draws on checked against the rules' own masks.

namespace kolo {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = KOLO_ASSETS_DIR;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

/// The PNG decoded to RGBA32, or null.
Surface LoadRgba(const fs::path& file) {
  Surface raw(IMG_Load(file.c_str()));
  if (!raw) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

/// 1 where the image is not fully transparent, by [row][column].
std::vector<std::vector<int>> Opaque(const fs::path& file) {
  Surface s = LoadRgba(file);
  if (!s) {
    ADD_FAILURE() << "cannot decode " << file;
    return {};
  }
  std::vector<std::vector<int>> out(s->h, std::vector<int>(s->w));
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x)
      out[y][x] = row[4 * x + 3] != 0 ? 1 : 0;
  }
  return out;
}

template <size_t N>
std::vector<std::vector<int>> AsRows(const std::array<std::array<uint8_t, N>, N>& mask) {
  std::vector<std::vector<int>> out(N, std::vector<int>(N));
  for (size_t r = 0; r < N; ++r) {
    for (size_t c = 0; c < N; ++c)
      out[r][c] = mask[r][c];
  }
  return out;
}

/// The slope mask for one corner: the rules' bottom-right mask mirrored.
std::vector<std::vector<int>> SlopeMask(bool top, bool left) {
  std::vector<std::vector<int>> out(12, std::vector<int>(12));
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 12; ++c)
      out[r][c] = KoloConst::TRI_TILE_DATA[top ? 11 - r : r][left ? 11 - c : c];
  }
  return out;
}

TEST(ShippedArt, EverySpriteDecodesAsTheGameLoadsIt) {
  int count = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(kAssets / "Sprites")) {
    if (e.path().extension() != ".png") continue;
    ++count;
    Surface s = LoadRgba(e.path());
    ASSERT_TRUE(s) << e.path() << ": " << IMG_GetError();
    EXPECT_GT(s->w, 0);
    EXPECT_GT(s->h, 0);
  }
  EXPECT_GT(count, 100);
}

TEST(ShippedArt, BallsCoverExactlyTheRulesMasks) {
  const auto small = AsRows(KoloConst::SMALL_BALL_DATA);
  const auto large = AsRows(KoloConst::LARGE_BALL_DATA);
  EXPECT_EQ(Opaque(kAssets / "Sprites/Tiles/small_ball.png"), small);
  EXPECT_EQ(Opaque(kAssets / "Sprites/Views/ball_small.png"), small);
  EXPECT_EQ(Opaque(kAssets / "Sprites/Tiles/large_ball.png"), large);
  EXPECT_EQ(Opaque(kAssets / "Sprites/Views/ball_large.png"), large);
}

TEST(ShippedArt, SlopesCoverExactlyTheirSolidHalf) {
  struct Corner {
    const char* name;
    bool top;
    bool left;
  };
  for (const Corner& c : {Corner{"bot_right", false, false}, Corner{"top_right", true, false},
                          Corner{"top_left", true, true}, Corner{"bot_left", false, true}}) {
    const auto mask = SlopeMask(c.top, c.left);
    for (const char* kind : {"tri_", "tri_rubber_"}) {
      EXPECT_EQ(Opaque(kAssets / "Sprites/Tiles" / (std::string(kind) + c.name + ".png")), mask)
          << kind << c.name;
    }
    // A wet slope may show bubbles in its free half but must fill its solid half.
    const auto wet =
        Opaque(kAssets / "Sprites/Tiles" / (std::string("tri_wet_") + c.name + ".png"));
    ASSERT_EQ(wet.size(), 12u);
    for (int r = 0; r < 12; ++r) {
      for (int col = 0; col < 12; ++col) {
        if (mask[r][col]) {
          EXPECT_EQ(wet[r][col], 1) << c.name << " row " << r << " col " << col;
        }
      }
    }
  }
}

TEST(ShippedArt, FloorSpikeStaysOverItsKillingStrip) {
  // The strip that kills is pixels 4..8 across and the whole height; a needle drawn far
  // outside it would show danger where there is none.
  const auto spike = Opaque(kAssets / "Sprites/Tiles/spikes_upward.png");
  ASSERT_EQ(spike.size(), 12u);
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 12; ++c) {
      if (spike[r][c]) {
        EXPECT_TRUE(c >= 1 && c <= 10) << "row " << r << " col " << c;
      }
    }
    EXPECT_TRUE(spike[r][5] && spike[r][6]) << "the needle runs the full height, row " << r;
  }
}

TEST(ShippedArt, EverySoundLoadsAsSixteenBitMono) {
  for (const char* name : {"key_click", "menu_tap", "ring", "life", "revival_point", "pop"}) {
    fs::path file = kAssets / "Sounds" / (std::string(name) + ".wav");
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(file.c_str(), &format, &buffer, &length), nullptr)
        << name << ": " << SDL_GetError();
    EXPECT_EQ(format.format, AUDIO_S16LSB) << name;
    EXPECT_EQ(format.channels, 1) << name;
    EXPECT_GT(length, 0u) << name;
    SDL_FreeWAV(buffer);
  }
}

}  // namespace
}  // namespace kolo
