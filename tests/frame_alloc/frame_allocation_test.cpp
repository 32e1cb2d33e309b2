// A frame of play allocates nothing once the level runs: the steps, the views, the
// user interface and the drawing, SDL's own allocations too (this program takes malloc
// itself, so every library's call to it is counted). In both layouts of the handset.

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/engine.hpp"
#include "handset_layout.hpp"
#include "handset_scene.hpp"
#include "store/preference_store.hpp"
#include "store/temp_folder.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KOLO_COUNTS_MALLOC 0  // the sanitizers take malloc themselves
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KOLO_COUNTS_MALLOC 0
#endif
#endif
#ifndef KOLO_COUNTS_MALLOC
#define KOLO_COUNTS_MALLOC 1
#endif

namespace {
std::atomic<long long> gMallocs{0};
}  // namespace

#if KOLO_COUNTS_MALLOC
// glibc's own allocator under its other names: every malloc of the program, SDL's and
// FreeType's included, comes here first.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* malloc(std::size_t size) {
  gMallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  gMallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  gMallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
}
#endif

namespace kolo {
namespace {

void Key(SDL_Scancode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  SDL_PushEvent(&e);
}

// Level 1 with the right key held: the allocations of 100 frames after 300.
long long MallocsOfAFrameOfPlay(int windowW, int windowH, app::LayoutChoice layout) {
  test::TempFolder data;
  PreferenceStore store(data.path());
  engine::EngineConfig config;
  config.headless = true;
  config.audio = false;
  config.assetsRoot = KOLO_ASSETS_DIR;
  config.fixedFrameSeconds = 1.0f / 60.0f;
  app::HandsetGeometry::WindowSizeFor(2, config.windowWidthPx, config.windowHeightPx);
  if (windowW > 0) {
    config.windowWidthPx = windowW;
    config.windowHeightPx = windowH;
  }
  engine::Engine engine(config);
  app::HandsetOptions options;
  options.store = &store;
  options.ads = false;
  options.analyticsFolder = data.path();
  options.layout = layout;
  const app::Handset parts = app::BuildHandset(engine, options);
  static_cast<void>(parts);  // the scene holds it; kept for as long as the frames run
  engine.RunFrames(2);
  Key(SDL_SCANCODE_RETURN, true);
  engine.RunFrames(1);
  Key(SDL_SCANCODE_RETURN, false);
  engine.RunFrames(120);
  Key(SDL_SCANCODE_RIGHT, true);
  engine.RunFrames(180);
  const long long before = gMallocs.load();
  engine.RunFrames(100);
  return gMallocs.load() - before;
}

TEST(FrameAllocations, AFrameOfPlayInTheHandsetLayoutAllocatesNothing) {
  if (!KOLO_COUNTS_MALLOC) GTEST_SKIP() << "malloc belongs to the sanitizer";
  EXPECT_EQ(MallocsOfAFrameOfPlay(0, 0, app::LayoutChoice::Handset), 0);
}

TEST(FrameAllocations, AFrameOfPlayInTheWideLayoutAllocatesNothing) {
  if (!KOLO_COUNTS_MALLOC) GTEST_SKIP() << "malloc belongs to the sanitizer";
  EXPECT_EQ(MallocsOfAFrameOfPlay(1280, 720, app::LayoutChoice::Wide), 0);
}

TEST(FrameAllocations, TheCounterSeesSdlsAllocations) {
  if (!KOLO_COUNTS_MALLOC) GTEST_SKIP() << "malloc belongs to the sanitizer";
  const long long before = gMallocs.load();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_FreeSurface(surface);
  EXPECT_GT(gMallocs.load(), before);
}

}  // namespace
}  // namespace kolo
