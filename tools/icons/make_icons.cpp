// make_icons: the desktop icons of the game, drawn from its own large-ball sprite at
// whole scales (no smoothing, so they stay as crisp as the game), on the handset's body
// colour. Run by the build; writes OUT/<size>x<size>/apps/<name>.png for each size.
//
// usage: make_icons BALL.png OUT_FOLDER NAME SIZE...

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/png_bytes.hpp"
#include "store/output_file.hpp"

namespace {

void FillRoundedSquare(SDL_Surface* icon, int margin, int radius, Uint32 colour) {
  const int n = icon->w;
  for (int y = margin; y < n - margin; ++y) {
    for (int x = margin; x < n - margin; ++x) {
      // Distance into the nearest corner's square, if inside one.
      const int cx = x < margin + radius        ? margin + radius - x
                     : x >= n - margin - radius ? x - (n - margin - radius - 1)
                                                : 0;
      const int cy = y < margin + radius        ? margin + radius - y
                     : y >= n - margin - radius ? y - (n - margin - radius - 1)
                                                : 0;
      if (cx * cx + cy * cy > radius * radius) continue;
      SDL_Rect dot{x, y, 1, 1};
      SDL_FillRect(icon, &dot, colour);
    }
  }
}

/// Draws and writes one icon; empty, or one line saying what failed.
std::string MakeIcon(SDL_Surface* ball, int size, const std::filesystem::path& file) {
  kolo::engine::OwnedSurface owned(
      SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_Surface* icon = owned.get();
  if (icon == nullptr) return SDL_GetError();
  SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
  int scale = size / ball->w;
  if (size >= 32) {
    // The ball takes three quarters of a body-coloured tile.
    FillRoundedSquare(icon, size / 16, size / 6, SDL_MapRGBA(icon->format, 52, 56, 72, 255));
    scale = std::max(1, size * 3 / 4 / ball->w);
  }
  SDL_Rect to{(size - ball->w * scale) / 2, (size - ball->h * scale) / 2, ball->w * scale,
              ball->h * scale};
  SDL_SetSurfaceBlendMode(ball, SDL_BLENDMODE_BLEND);
  if (SDL_BlitScaled(ball, nullptr, icon, &to) != 0) return SDL_GetError();
  std::string error;
  const std::optional<std::string> png = kolo::engine::EncodePng(icon, error);
  return png ? kolo::WriteOutputFile(file, *png) : error;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past a file size limit fails with its line instead of killing the build step.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 5) {
    std::fprintf(stderr, "usage: make_icons BALL.png OUT_FOLDER NAME SIZE...\n");
    return 2;
  }
  SDL_Surface* loaded = IMG_Load(argv[1]);
  if (loaded == nullptr) {
    std::fprintf(stderr, "make_icons: cannot read %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  SDL_Surface* ball = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (ball == nullptr) return 1;
  int status = 0;
  for (int i = 4; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const std::string dims = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / dims / "apps";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / (std::string(argv[3]) + ".png");
    const std::string error = size < ball->w ? "smaller than the ball" : MakeIcon(ball, size, file);
    if (!error.empty()) {
      std::fprintf(stderr, "make_icons: cannot make %s: %s\n", file.c_str(), error.c_str());
      status = 1;
    }
  }
  SDL_FreeSurface(ball);
  return status;
}
