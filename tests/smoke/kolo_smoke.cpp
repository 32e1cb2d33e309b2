// Opens a real window titled "Kolo", waits for the Right arrow key to reach the
// keyboard state, captures a frame and checks its pixels. Run by scripts/xvfb-smoke.sh.
// Usage: kolo_smoke <capture.png> [seconds to wait for the key]

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/keyboard.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_renderer.hpp"

namespace {

using kolo::engine::Color;

// Builds a scene with a pale blue background and a red square, runs frames until the key is seen
// or the time is up, then saves a frame and compares two of its pixels with the colours set.
// Progress goes to standard output, and main returns 0 on success, 1 for a failed check or an
// exception and 2 for a missing argument.
constexpr int kWidth = 264;  // the 132 x 96 view at twice its size
constexpr int kHeight = 192;

struct Pixel {
  Uint8 r, g, b;
};

// Returns false, leaving `out` as it was, when the image cannot be loaded or converted or the
// point lies outside it. The conversion makes each pixel one 32-bit value, whatever format the
// file was stored in.
bool ReadPixel(const std::string& file, int x, int y, Pixel& out) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) return false;
  const bool inside = x >= 0 && y >= 0 && x < argb->w && y < argb->h;
  if (inside) {
    // The pitch is in bytes and can exceed four times the width, so the row is found on a byte
    // pointer before the cast.
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    Uint8 a = 0;
    SDL_GetRGBA(row[x], argb->format, &out.r, &out.g, &out.b, &a);
  }
  SDL_FreeSurface(argb);
  return inside;
}

int Fail(const std::string& why) {
  std::printf("smoke: FAILED: %s\n", why.c_str());
  return 1;
}

int RunSmoke(const std::string& capture, double keyWaitSeconds) {
  kolo::engine::EngineConfig config;
  config.title = "Kolo";
  config.windowWidthPx = kWidth;
  config.windowHeightPx = kHeight;
  config.audio = false;
  kolo::engine::Engine engine(config);
  auto& scene = engine.scene();
  scene.CreateObject("Camera").AddComponent<kolo::engine::Camera>().backgroundColor(
      Color::FromBytes(176, 224, 240));
  auto& square = scene.CreateObject("square").AddComponent<kolo::engine::SpriteRenderer>();
  square.sprite(engine.resources().SolidSprite());
  square.color(Color::FromBytes(255, 0, 0));
  // The square must cover the window's centre and leave the point (4, 4) free, as those are the
  // two pixels checked.
  square.object().localScale({2.0f, 2.0f});

  engine.RunFrames(1);
  std::printf("smoke: window open\n");
  // Output to a pipe is buffered, so without the flush a waiting script would not see the line
  // while the window is up.
  std::fflush(stdout);
  const Uint64 start = SDL_GetTicks64();
  bool seen = false;
  // A closed window ends the wait as the timeout does, and both are then reported as a missing
  // key.
  while (!seen && !engine.quitRequested() && SDL_GetTicks64() - start < keyWaitSeconds * 1000.0) {
    engine.RunFrames(1);
    seen = engine.keyboard().WasPressed(SDL_SCANCODE_RIGHT) ||
           engine.keyboard().IsHeld(SDL_SCANCODE_RIGHT);
  }
  if (!seen) return Fail("the Right key never reached the keyboard state");
  std::printf("smoke: key Right reached the keyboard state\n");

  if (!engine.CaptureFrame(capture)) return Fail("could not capture the frame to " + capture);
  Pixel centre{}, corner{};
  // The centre is (132, 96). A capture at the unscaled 132 x 96 has columns 0 to 131 only, so it
  // fails here.
  if (!ReadPixel(capture, kWidth / 2, kHeight / 2, centre) || !ReadPixel(capture, 4, 4, corner)) {
    return Fail("captured frame unreadable or of the wrong size");
  }
  if (centre.r != 255 || centre.g != 0 || centre.b != 0)
    return Fail("centre pixel is not the red square");
  if (corner.r != 176 || corner.g != 224 || corner.b != 240)
    return Fail("corner pixel is not the clear colour");
  std::printf("smoke: captured frame checked\n");
  std::fflush(stdout);
  // Stay up a moment so the script can grab the real window from the X server.
  const Uint64 shown = SDL_GetTicks64();
  // Running frames instead of sleeping keeps the window served and lets a quit end the wait early.
  while (!engine.quitRequested() && SDL_GetTicks64() - shown < 1500)
    engine.RunFrames(1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: kolo_smoke <capture.png> [seconds]\n");
    return 2;
  }
  // atof gives 0 for text that is not a number; zero and negative values fall back to 10 seconds
  // below.
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
  try {
    return RunSmoke(argv[1], seconds > 0 ? seconds : 10.0);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
