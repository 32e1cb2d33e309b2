// One frame of a game-sized scene with the software renderer into an offscreen
// 660 x 900 target: a 200 x 30 tile map (each tile a tinted square and an image) seen
// through an 11 x 8 tile camera scaled 5 times, 30 moving sprites, a keypad of 21
// buttons with captions and a few texts. Also the time from start to the first frame.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../tests/engine/engine_test_support.hpp"
#include "../tests/support/alloc_counter.hpp"
#include "engine/button.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/image.hpp"
#include "engine/object_pool.hpp"
#include "engine/rect_transform.hpp"
#include "engine/renderer_2d.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/text.hpp"

namespace {

using namespace kolo::engine;

constexpr int kMapWidth = 200;
constexpr int kMapHeight = 30;

// Swings along x around where it started, as a rolling ball or a moving spike would.
struct Mover : Cloneable<Mover> {
  float phase = 0.0f;
  Vec2 origin{};
  void Start() override { origin = object().localPosition(); }
  void Update(float seconds) override {
    phase += seconds;
    object().localPosition({origin.x + 3.0f * std::sin(phase), origin.y});
  }
};

std::filesystem::path MakeAssets() {
  const auto dir = std::filesystem::temp_directory_path() / "kolo-engine-bench-assets";
  std::filesystem::create_directories(dir);
  // A sheet of 8 tile images, 12 pixels square, each with a pattern.
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 96, 12, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 12; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(sheet->pixels) + y * sheet->pitch);
    for (int x = 0; x < 96; ++x) {
      const bool on = ((x + y) % 4) < 2;
      row[x] = SDL_MapRGBA(sheet->format, static_cast<Uint8>(x * 2), on ? 200 : 40,
                           static_cast<Uint8>(y * 20), on ? 255 : 0);
    }
  }
  IMG_SavePNG(sheet, (dir / "tiles.png").c_str());
  SDL_FreeSurface(sheet);
  return dir;
}

EngineConfig BenchConfig() {
  static const std::filesystem::path assets = MakeAssets();
  EngineConfig config = kolo::engine::test::HeadlessConfig(assets, 660, 900);
  config.fixedFrameSeconds = 1.0f / 60.0f;
  return config;
}

// Writes the assets before any timing starts.
const EngineConfig kPreparedConfig = BenchConfig();

SceneObject& AddElement(Scene& scene, SceneObject& parent, const char* name, Vec2 anchor,
                        Vec2 position, Vec2 size) {
  SceneObject& object = scene.CreateObject(name, &parent);
  object.AddComponent<RectTransform>().SetAnchored(anchor, position, size);
  return object;
}

void BuildTiles(Engine& engine, std::unique_ptr<ObjectPool>& pool) {
  Scene& scene = engine.scene();
  SceneObject& prototype = scene.CreateTemplate("Tile");
  Sprite square = engine.resources().SolidSprite();
  square.pivot = {0.0f, 1.0f};
  auto& background = scene.CreateObject("background", &prototype).AddComponent<SpriteRenderer>();
  background.sprite(square);
  auto& content = scene.CreateObject("content", &prototype).AddComponent<SpriteRenderer>();
  content.order(1);
  pool = std::make_unique<ObjectPool>(scene, prototype);
  SceneObject& container = scene.CreateObject("Tile Container");
  for (int i = 0; i < kMapWidth; ++i) {
    for (int j = 0; j < kMapHeight; ++j) {
      SceneObject& tile = pool->Spawn({static_cast<float>(i), static_cast<float>(-j)}, &container);
      const bool wet = j > 20;
      tile.children()[0]->GetComponent<SpriteRenderer>()->color(
          wet ? Color::FromBytes(16, 96, 176) : Color::FromBytes(176, 224, 240));
      if ((i * 7 + j * 3) % 5 == 0) {
        auto sprite =
            engine.resources().LoadSprite("tiles", {12 * ((i + j) % 8), 0, 12, 12}, {0, 1});
        tile.children()[1]->GetComponent<SpriteRenderer>()->sprite(sprite);
      }
    }
  }
}

void BuildMovers(Engine& engine) {
  Scene& scene = engine.scene();
  SceneObject& views = scene.CreateObject("ViewContainer");
  for (int k = 0; k < 30; ++k) {
    SceneObject& view = scene.CreateObject("view", &views);
    view.localPosition({60.0f + (k % 10), -2.0f - static_cast<float>(k / 10)});
    view.AddComponent<Mover>().phase = 0.3f * k;
    auto& renderer = view.AddComponent<SpriteRenderer>();
    renderer.sprite(engine.resources().LoadSprite("tiles", {12 * (k % 8), 0, 12, 12}));
    renderer.order(2);
  }
}

void BuildUi(Engine& engine) {
  Scene& scene = engine.scene();
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  // The keypad: 3 columns by 7 rows under the game view.
  for (int k = 0; k < 21; ++k) {
    const float x = 110.0f + 220.0f * (k % 3);
    const float y = 30.0f + 58.0f * (k / 3);
    SceneObject& key = AddElement(scene, canvas, "key", {0, 0}, {x, y}, {200, 50});
    key.AddComponent<Image>().color(Color::FromBytes(60, 60, 70));
    key.AddComponent<Button>();
    SceneObject& caption = AddElement(scene, key, "caption", {0.5f, 0.5f}, {0, 0}, {200, 50});
    auto& text = caption.AddComponent<Text>();
    text.text("Key " + std::to_string(k + 1));
    text.fontSizePx(18);
  }
  // The display over the game view: score, rings, lives and a bonus bar.
  const char* labels[] = {"12500", "Rings 3", "Lives 3", "Level 4"};
  for (int k = 0; k < 4; ++k) {
    SceneObject& label =
        AddElement(scene, canvas, "label", {0, 1}, {80.0f + 160.0f * k, -20}, {150, 30});
    label.AddComponent<Text>().text(labels[k]);
  }
  SceneObject& bar = AddElement(scene, canvas, "bonus", {0.5f, 1}, {0, -460}, {600, 10});
  bar.AddComponent<Image>().fillAmount(0.5f);
}

std::unique_ptr<ObjectPool> gPool;

void BuildScene(Engine& engine) {
  Scene& scene = engine.scene();
  auto& camera = scene.CreateObject("Camera").AddComponent<Camera>();
  camera.backgroundColor(Color::FromBytes(176, 224, 240));
  camera.viewport({0.0f, 420.0f / 900.0f, 1.0f, 480.0f / 900.0f});
  camera.object().localPosition({60.0f + 5.5f, -4.0f});
  BuildTiles(engine, gPool);
  BuildMovers(engine);
  BuildUi(engine);
}

// Start to the first frame, as a freshly started game sees it.
void StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Engine engine(BenchConfig());
    BuildScene(engine);
    engine.RunFrames(1);
    benchmark::DoNotOptimize(engine.frameCount());
    state.PauseTiming();
    gPool.reset();
    state.ResumeTiming();
  }
}

// Registered first so that it runs first: the process's first start also loads
// fontconfig's configuration.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
  StartToFirstFrame(state);
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DrawFrame(benchmark::State& state) {
  Engine engine(BenchConfig());
  BuildScene(engine);
  engine.RunFrames(3);  // warm-up: text rendered, lists sized
  const long long allocationsBefore = kolo::test::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    engine.RunFrames(1);
    ++frames;
  }
  // Read before the counters are filled in: adding a counter allocates.
  const long long allocations = kolo::test::AllocationCount() - allocationsBefore;
  state.counters["sprites_drawn"] = static_cast<double>(engine.renderer2d().lastDrawnCount());
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
  // KOLO_BENCH_CAPTURE=<file.png> keeps the last frame, to look at what was measured.
  if (const char* capture = std::getenv("KOLO_BENCH_CAPTURE")) engine.CaptureFrame(capture);
  gPool.reset();
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame(benchmark::State& state) {
  StartToFirstFrame(state);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
