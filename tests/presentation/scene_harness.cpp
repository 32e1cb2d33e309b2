/*
 * Puts together a complete game scene for tests: camera, tile canvas, display, overlay and a
 * session that a driver component advances. Both constructors make an engine and end in Build,
 * which creates the objects and wires them by pointer. Start then gives the level to the canvas
 * and to the session, and the test runs frames. Capture saves a frame as an image, and AtLevel
 * reads it by level pixel, using the camera's position to convert. The destructor takes the parts
 * down in a fixed order.
 */
#include "scene_harness.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "engine/rect_transform.hpp"
#include "presentation/game_hud_builder.hpp"
#include "presentation/scene_view_service.hpp"
#include "presentation/singleton.hpp"
#include "world/contexts.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo::test {

SceneHarness::SceneHarness() : _engine(MakeEngine(kViewW, kViewH + kHudH)) {
  Build(FixtureTileTable());
}

// Runs over a given assets folder and takes the tile table from it. A table that does not parse
// throws before Build, so no scene is left bound as the singletons' scene by a harness whose
// destructor will not run.
SceneHarness::SceneHarness(const std::filesystem::path& assets) {
  engine::EngineConfig config = engine::test::HeadlessConfig(assets, kViewW, kViewH + kHudH);
  config.fixedFrameSeconds = 1.0f / 60.0f;
  _engine = std::make_unique<engine::Engine>(config);
  std::ifstream in(assets / "Config" / "TileDataConfig.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TileDataParseResult table = ParseTileDataConfig(text, "TileDataConfig.json");
  if (!table.config) throw std::runtime_error(table.error);
  Build(*table.config);
}

void SceneHarness::Build(const TileDataConfig& table) {
  SingletonScene::Bind(&scene());
  engine::SceneObject& cameraObject = scene().CreateObject("Main Camera");
  auto& cam = cameraObject.AddComponent<engine::Camera>();
  // What shows through the cells without a tile view: the dry background.
  cam.backgroundColor(engine::Color::FromBytes(176, 224, 240));
  // The game view is the window's upper 96 rows.
  const float hudShare = static_cast<float>(kHudH) / static_cast<float>(kViewH + kHudH);
  // A viewport is measured from the bottom of the window, so it starts above the display's share
  // and takes the rest.
  cam.viewport({0.0f, hudShare, 1.0f, 1.0f - hudShare});
  _koloCamera = &cameraObject.AddComponent<KoloCamera>();

  engine::SceneObject& canvasObject = scene().CreateObject("TileCanvas");
  _canvas = &canvasObject.AddComponent<KoloCanvas>();
  // The table is set here so that it is in place before Start loads a map.
  _canvas->SetTileDataConfig(table);

  engine::SceneObject& ui = scene().CreateObject("Canvas");
  ui.AddComponent<engine::Canvas>();
  engine::SceneObject& hudArea = scene().CreateObject("HudArea", &ui);
  auto& hudRect = hudArea.AddComponent<engine::RectTransform>();
  // The anchors stretch the area along the whole bottom edge. The size across is then an addition
  // to that width, hence 0, while the height is absolute and grows upwards from the pivot.
  hudRect.anchorMin({0.0f, 0.0f});
  hudRect.anchorMax({1.0f, 0.0f});
  hudRect.pivot({0.5f, 0.0f});
  hudRect.anchoredPosition({0.0f, 0.0f});
  hudRect.sizeDelta({0.0f, static_cast<float>(kHudH)});
  BuildGameHud(hudArea, engine().resources(), GameHudLayout{1.0f, 5, 20});
  BuildGameOverlay(ui, 1.0f);

  // The reader is made before the session because the session's factory refers to it whenever it
  // makes a view service. The factory also captures this, so the harness must stay where it is.
  _reader = std::make_unique<ViewTemplateReader>(scene(), engine().resources());
  _session = std::make_unique<GameSession>(_latch, [this]() -> std::unique_ptr<IViewService> {
    return std::make_unique<SceneViewService>(scene(), *_reader);
  });
  engine::SceneObject& driverObject = scene().CreateObject("Driver");
  _driver = &driverObject.AddComponent<SessionDriver>();
  _driver->session = _session.get();
  _driver->latch = &_latch;
}

SceneHarness::~SceneHarness() {
  // The session goes first, while the scene its view service was given still exists. The driver
  // keeps a plain pointer to it, so no frame may run after this.
  _session.reset();
  // KOLO_KEEP_FRAMES keeps the frames of passing runs too, to look at them.
  const bool failed = ::testing::Test::HasFailure() || std::getenv("KOLO_KEEP_FRAMES") != nullptr;
  // Frames of a passing test are deleted. The environment variable counts as set with any value,
  // even an empty one.
  for (const auto& frame : _frames) {
    if (failed) {
      std::cout << "frame kept: " << frame.string() << "\n";
    } else {
      std::filesystem::remove(frame);
    }
  }
  _engine.reset();
  SingletonScene::Bind(nullptr);
}

// The canvas has the map before the session starts the game, and the session is set running last,
// when the game exists.
void SceneHarness::Start(LevelData& level, KoloSaveData* save) {
  _canvas->LoadMap(level);
  _session->StartGame(&level, save);
  _session->Running(true);
}

// Returns the first entity of the ball group, which is enough for a game with one ball, and throws
// when there is none.
GameEntity& SceneHarness::Ball() const {
  for (ecs::Entity* e : _session->contexts()->game().GetGroup(GameMatcher::Ball()).entities())
    return static_cast<GameEntity&>(*e);
  throw std::logic_error("no ball");
}

// Turns column and row into the level's index, which is the grid id the entity is found by. A cell
// without an entity throws instead of giving a null reference.
GameEntity& SceneHarness::AtCell(int i, int j) const {
  GameContext& game = _session->contexts()->game();
  GameEntity* entity = GetEntityWithGridId(game, game.map()->levelData->GetIndexOf(i, j));
  if (entity == nullptr) throw std::logic_error("no entity at the cell");
  return *entity;
}

// Undoes the camera's placement: a position of 100 / 12 units is pixel 100, and with a view 132
// wide the left is 100 - 66 = 34. Adding 0.5 rounds, as the product may come out just below the
// whole number.
int SceneHarness::ViewLeft() const {
  return static_cast<int>(_koloCamera->object().position().x * 12.0f + 0.5f) - kViewW / 2;
}

// The scene's y points up and the level's rows go down, hence the minus sign: -11 units is pixel
// 132, and half of 96 less is top 84.
int SceneHarness::ViewTop() const {
  return static_cast<int>(-_koloCamera->object().position().y * 12.0f + 0.5f) - kViewH / 2;
}

// The file is named after the running test and the given name, so a test that captures twice needs
// two names or the second image replaces the first. The path is remembered for the destructor to
// delete or report.
std::unique_ptr<engine::test::Picture> SceneHarness::Capture(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string test = info != nullptr ? std::string(info->name()) + "-" : "";
  const auto file = FrameFolder() / (test + name + ".png");
  EXPECT_TRUE(_engine->CaptureFrame(file));
  _frames.push_back(file);
  return std::make_unique<engine::test::Picture>(file);
}

// Uses the camera's present position, so read a picture before running further frames; otherwise
// the offset no longer fits it. The pixel must lie inside the view.
Rgba SceneHarness::AtLevel(const engine::test::Picture& frame, int x, int y) const {
  return frame.At(x - ViewLeft(), y - ViewTop());
}

}  // namespace kolo::test
