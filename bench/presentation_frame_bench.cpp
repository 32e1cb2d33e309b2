// The presentation of a running level with the software renderer into a 660 x 900 target:
// a 200 x 30 level drawn by TileCanvas, its entities' views made from the shipped view
// templates, the camera following the ball, the display and a caption. Measures one frame
// (with the fixed step every other frame, as at 60 frames a second) and its allocations
// after warm-up, and TileCanvas.LoadMap plus GameSession.StartGame on that level.
//
// The sprites the templates name are painted here (the shipped art may not be present in
// a build folder); their size, not their look, is what costs.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "../tests/engine/engine_test_support.hpp"
#include "../tests/support/alloc_counter.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "level/level_data.hpp"
#include "level/tile_data_config.hpp"
#include "presentation/game_hud_builder.hpp"
#include "presentation/game_overlay.hpp"
#include "presentation/kolo_camera.hpp"
#include "presentation/scene_view_service.hpp"
#include "presentation/singleton.hpp"
#include "presentation/tile_canvas.hpp"
#include "presentation/view_template_reader.hpp"
#include "session/game_session.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace {

namespace fs = std::filesystem;
using namespace kolo;

void Paint(const fs::path& file, int size, int seed) {
  engine::test::WritePng(file, size, size, [seed](int x, int y) {
    return engine::test::Rgba{static_cast<std::uint8_t>(seed * 37),
                              static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20),
                              static_cast<std::uint8_t>((x + y + seed) % 5 == 0 ? 0 : 255)};
  });
}

void Collect(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_string()) {
    const std::string v = node.get<std::string>();
    if (v.rfind("Sprites/", 0) == 0 || v.rfind("Sounds/", 0) == 0) out.insert(v);
  } else if (node.is_structured()) {
    for (const auto& child : node)
      Collect(child, out);
  }
}

fs::path MakeAssets() {
  const fs::path dir = fs::temp_directory_path() / "kolo-presentation-bench-assets";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(KOLO_ASSETS_DIR) / "Templates", dir / "Templates", fs::copy_options::recursive);
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "Templates")) {
    if (entry.path().extension() == ".json")
      Collect(nlohmann::json::parse(std::ifstream(entry.path())), paths);
  }
  int seed = 0;
  for (const std::string& p : paths) {
    if (p.rfind("Sounds/", 0) == 0) {
      engine::test::WriteWav(dir / (p + ".wav"), 2205);  // a tenth of a second
      continue;
    }
    Paint(dir / (p + ".png"), p.find("large") != std::string::npos ? 16 : 12, ++seed);
  }
  for (int k = 0; k < TileCanvas::MAX_TILE_IMAGES; ++k)
    Paint(dir / ("Sprites/Tiles/table_" + std::to_string(k) + ".png"), 12, k);
  return dir;
}

TileDataConfig TileTable() {
  std::vector<SpriteRef> tiles;
  for (int k = 0; k < TileCanvas::MAX_TILE_IMAGES; ++k)
    tiles.push_back({"Sprites/Tiles/table_" + std::to_string(k), std::nullopt});
  return TileDataConfig({"Sprites/Tiles/table_46", std::nullopt}, std::move(tiles));
}

// 200 x 30: brick borders and floor, a water pool, slopes, spikes, bonus tiles and a
// small flat ring every 8 columns; the ball starts at the left end of the floor.
LevelData MakeLevel() {
  LevelData level;
  level.level = 1;
  level.mTileMapWidth = 200;
  level.mTileMapHeight = 30;
  level.mStartCol = 2;
  level.mStartRow = 26;
  level.mStartBallSize = 12;
  level.tileMap.assign(200 * 30, 0);
  auto set = [&](int i, int j, int code) {
    level.tileMap[i + j * 200] = static_cast<int16_t>(code);
  };
  for (int i = 0; i < 200; ++i) {
    set(i, 0, 1);
    set(i, 27, 1);
    set(i, 29, 2);
  }
  for (int j = 0; j < 30; ++j) {
    set(0, j, 1);
    set(199, j, 1);
  }
  int rings = 0;
  for (int i = 8; i < 190; i += 8) {
    set(i, 22, 15);
    set(i + 1, 22, 16);
    ++rings;
    set(i + 3, 15, 1 + (i / 8) % 2);
    set(i + 4, 15, 30 + (i / 8) % 8);
    set(i + 5, 5, 3 + (i / 8) % 4);
    set(i + 6, 10, 38 + (i / 8) % 17);
  }
  for (int i = 120; i < 160; ++i) {
    for (int j = 23; j < 27; ++j)
      set(i, j, 64);
  }
  for (int j : {25, 26}) {
    set(196, j, 9);
    set(197, j, 9);
  }
  set(60, 26, 29);
  set(100, 26, 7);
  level.mTotalNumRings = rings;
  return level;
}

struct Game {
  std::unique_ptr<engine::Engine> engine;
  InputLatch latch;
  std::unique_ptr<ViewTemplateReader> reader;
  std::unique_ptr<GameSession> session;
  TileCanvas* canvas = nullptr;
  LevelData level = MakeLevel();

  Game() {
    static const fs::path assets = MakeAssets();
    engine::EngineConfig config = engine::test::HeadlessConfig(assets, 660, 900);
    config.fixedFrameSeconds = 1.0f / 60.0f;
    engine = std::make_unique<engine::Engine>(config);
    engine::Scene& scene = engine->scene();
    SingletonScene::Bind(&scene);
    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor(engine::Color::FromBytes(176, 224, 240));
    camera.viewport({0.0f, 420.0f / 900.0f, 1.0f, 480.0f / 900.0f});
    cameraObject.AddComponent<KoloCamera>();
    canvas = &scene.CreateObject("TileCanvas").AddComponent<KoloCanvas>();
    canvas->SetTileDataConfig(TileTable());
    engine::SceneObject& ui = scene.CreateObject("Canvas");
    ui.AddComponent<engine::Canvas>();
    engine::SceneObject& hudArea = scene.CreateObject("HudArea", &ui);
    hudArea.AddComponent<engine::RectTransform>().SetAnchored({0.5f, 0.0f}, {0.0f, 360.0f},
                                                              {660.0f, 120.0f});
    BuildGameHud(hudArea, engine->resources());
    BuildGameOverlay(ui).Show("Level 1", -1.0f);
    reader = std::make_unique<ViewTemplateReader>(scene, engine->resources());
    session = std::make_unique<GameSession>(latch, [this]() -> std::unique_ptr<IViewService> {
      return std::make_unique<SceneViewService>(engine->scene(), *reader);
    });
  }
  ~Game() {
    session.reset();
    engine.reset();
    SingletonScene::Bind(nullptr);
  }
  void Start() {
    canvas->LoadMap(level);
    session->StartGame(&level, nullptr);
    session->Running(true);
  }
  // One frame as the game runs it: input, the fixed step when due, then the engine's frame.
  // The ball rolls to one end of the level and back, so the view keeps scrolling.
  void Frame() {
    ecs::Group& balls = session->contexts()->game().GetGroup(GameMatcher::Ball());
    if (balls.count() > 0) {
      const int x = static_cast<GameEntity*>(*balls.entities().begin())->position()->x;
      if (x > 12 * 190) right = false;
      if (x < 12 * 8) right = true;
    }
    (right ? latch.IsMoveRightInput : latch.IsMoveLeftInput) = true;
    session->Tick(engine->config().fixedFrameSeconds);
    engine->RunFrames(1);
  }
  bool right = true;
};

void BM_RunningLevelFrame(benchmark::State& state) {
  Game game;
  game.Start();
  // Warm-up: one trip there and back, so that every kind of event has happened once and
  // every texture, text, list and pool has its size.
  for (int i = 0; game.right && i < 20000; ++i)
    game.Frame();
  for (int i = 0; !game.right && i < 20000; ++i)
    game.Frame();
  const long long before = kolo::test::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    game.Frame();
    ++frames;
  }
  const long long allocations = kolo::test::AllocationCount() - before;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
  if (const char* capture = std::getenv("KOLO_BENCH_CAPTURE")) game.engine->CaptureFrame(capture);
}
BENCHMARK(BM_RunningLevelFrame)->Unit(benchmark::kMillisecond);

void BM_LoadMapAndStartGame(benchmark::State& state) {
  Game game;
  game.Start();
  game.engine->RunFrames(1);
  for (auto _ : state) {
    game.Start();
    state.PauseTiming();
    game.engine->RunFrames(1);  // the old views go at the end of a frame
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadMapAndStartGame)->Unit(benchmark::kMillisecond);

void BM_FirstLoadMapAndStartGame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>();
    state.ResumeTiming();
    game->Start();
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstLoadMapAndStartGame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
