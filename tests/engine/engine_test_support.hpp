#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/engine.hpp"

namespace kolo::engine::test {

/// The folders MakeTempDir made, removed with all they hold when the test program ends
/// (each test runs as a program of its own), so that runs leave nothing behind.
struct MadeTempDirs {
  std::vector<std::filesystem::path> folders;
  ~MadeTempDirs() {
    std::error_code ignored;
    for (const auto& folder : folders)
      std::filesystem::remove_all(folder, ignored);
  }
};

/// A fresh folder under the system's temporary folder, removed when the program ends.
inline std::filesystem::path MakeTempDir(const std::string& tag) {
  static MadeTempDirs made;
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("kolo-" + tag + "-XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  made.folders.emplace_back(buffer.data());
  return made.folders.back();
}

/// Sets SDL_VIDEODRIVER for one test and puts it back afterwards.
class VideoDriverScope {
 public:
  explicit VideoDriverScope(const char* driver) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    had_ = old != nullptr;
    saved_ = had_ ? old : "";
    setenv("SDL_VIDEODRIVER", driver, 1);
  }
  ~VideoDriverScope() {
    if (had_) {
      setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }
  VideoDriverScope(const VideoDriverScope&) = delete;
  VideoDriverScope& operator=(const VideoDriverScope&) = delete;

 private:
  bool had_ = false;
  std::string saved_;
};

/// The pixels where two 32-bit frames differ (every pixel when their sizes differ).
inline int DifferingPixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h) return a.w * a.h;
  int differ = 0;
  for (int y = 0; y < a.h; ++y) {
    const auto* rowA = static_cast<const std::uint8_t*>(a.pixels) + y * a.pitch;
    const auto* rowB = static_cast<const std::uint8_t*>(b.pixels) + y * b.pitch;
    for (int x = 0; x < a.w; ++x)
      differ += std::memcmp(rowA + 4 * x, rowB + 4 * x, 4) != 0 ? 1 : 0;
  }
  return differ;
}

/// The whole of a file, or empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Headless, silent engine settings over an assets folder.
inline EngineConfig HeadlessConfig(const std::filesystem::path& assets, int w = 132, int h = 96) {
  EngineConfig config;
  config.headless = true;
  config.audio = false;
  config.assetsRoot = assets;
  config.windowWidthPx = w;
  config.windowHeightPx = h;
  // A quarter has an exact binary form, so summed frame times carry no rounding: three frames give
  // 0.75.
  config.fixedFrameSeconds = 0.25f;
  return config;
}

struct Rgba {
  std::uint8_t r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

/// Writes a PNG whose pixel (x, y) (from the top-left) is paint(x, y).
template <typename Paint>
void WritePng(const std::filesystem::path& file, int w, int h, Paint paint) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < w; ++x) {
      const Rgba c = paint(x, y);
      row[x] = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
    }
  }
  IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
}

/// A PNG read back as ARGB pixels.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    // A failed load leaves surface_ null: loaded() is false and both sizes are 0. At makes no such
    // check, so it needs a loaded picture and coordinates inside it.
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
      // One fixed 32-bit format lets At read each pixel as a Uint32, whatever the file held.
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  bool loaded() const { return surface_ != nullptr; }
  int width() const { return surface_ != nullptr ? surface_->w : 0; }
  int height() const { return surface_ != nullptr ? surface_->h : 0; }
  Rgba At(int x, int y) const {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                      y * surface_->pitch);
    Rgba c{};
    SDL_GetRGBA(row[x], surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

/// Writes a mono 16-bit WAV file of `samples` samples at 22050 Hz.
inline void WriteWav(const std::filesystem::path& file, int samples) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 2;
  out.write("RIFF", 4);
  // The RIFF size covers what follows its own field: 36 header bytes plus the samples, so 2205
  // samples give 36 + 4410 = 4446.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // A 16-byte format block follows: PCM, one channel, sample rate, bytes per second, bytes per
  // sample frame, bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(22050 * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // A ramp that restarts every 50 samples, 441 times a second. Its peak, 49 * 600 = 29400, fits a
  // signed 16-bit sample.
  for (int i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>((i % 50) * 600));
}

/// Pushes an SDL event into the queue the next frame reads.
inline void Push(SDL_Event event) {
  SDL_PushEvent(&event);
}

inline void PushKey(SDL_Scancode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // The scancode alone is filled in; keysym.sym stays 0, so code that reads the key symbol would
  // see no key.
  e.key.keysym.scancode = key;
  Push(e);
}

inline void PushMouseButton(int x, int y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  Push(e);
}

inline void PushMouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  Push(e);
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixel positions of
// the mouse helpers.
inline void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  Push(e);
}

inline void PushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  Push(e);
}

}  // namespace kolo::engine::test
