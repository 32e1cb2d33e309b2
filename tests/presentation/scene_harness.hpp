#pragma once

// A whole game scene, headless: the real GameSession, its views made through a fresh
// SceneViewService for every game, the tile map, the camera and the display. The window is
// the 132 x 96 game view with the 132 x 24 display below it, one window pixel per level
// pixel.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "presentation/kolo_camera.hpp"
#include "presentation/tile_canvas.hpp"
#include "presentation/view_template_reader.hpp"
#include "presentation_fixture.hpp"
#include "session/game_session.hpp"

namespace kolo::test {

/// Calls the session's per-frame tick from the frame loop, holding right when asked.
class SessionDriver : public engine::Cloneable<SessionDriver> {
 public:
  GameSession* session = nullptr;
  InputLatch* latch = nullptr;
  bool holdRight = false;
  void Update(float frameSeconds) override {
    if (holdRight) latch->IsMoveRightInput = true;
    session->Tick(frameSeconds);
  }
};

class SceneHarness {
 public:
  static constexpr int kViewW = 132;
  static constexpr int kViewH = 96;
  static constexpr int kHudH = 24;

  /// Over the fixture assets, or over `assets` with its tile table (the shipped ones).
  SceneHarness();
  explicit SceneHarness(const std::filesystem::path& assets);
  ~SceneHarness();

  engine::Engine& engine() { return *_engine; }
  engine::Scene& scene() { return _engine->scene(); }
  GameSession& session() { return *_session; }
  KoloCamera& camera() { return *_koloCamera; }
  TileCanvas& canvas() { return *_canvas; }
  SessionDriver& driver() { return *_driver; }
  GameEntity& Ball() const;
  /// The entity with this grid id (a ring, pickup, revival point or the exit).
  GameEntity& AtCell(int i, int j) const;

  /// Loads the map and starts the game on it, with the steps running.
  void Start(LevelData& level, KoloSaveData* save = nullptr);

  /// The view's left and top edges in level pixels, as the camera shows them now.
  int ViewLeft() const;
  int ViewTop() const;

  /// Draws the frame, writes it as <name>.png in the frame folder and reads it back.
  std::unique_ptr<engine::test::Picture> Capture(const std::string& name);
  /// The colour in the frame at level pixel (x, y) of the game view.
  Rgba AtLevel(const engine::test::Picture& frame, int x, int y) const;

  /// Frames written so far; kept when a test fails, removed otherwise.
  const std::vector<std::filesystem::path>& frames() const { return _frames; }

 private:
  std::unique_ptr<engine::Engine> _engine;
  InputLatch _latch;
  std::unique_ptr<ViewTemplateReader> _reader;
  std::unique_ptr<GameSession> _session;
  KoloCamera* _koloCamera = nullptr;
  TileCanvas* _canvas = nullptr;
  SessionDriver* _driver = nullptr;
  std::vector<std::filesystem::path> _frames;

  void Build(const TileDataConfig& table);
};

}  // namespace kolo::test
