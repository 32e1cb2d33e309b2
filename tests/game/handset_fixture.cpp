/*
 * Runs the whole game without a window or sound, one fixed frame at a time, for tests to drive and
 * inspect. The constructor assembles a temporary assets folder, opens the preference store on the
 * caller's data folder, then creates the engine and builds the handset's scene in it. Input goes
 * through SDL's event queue and takes effect only when frames run, so the key helpers step the
 * engine themselves. Results are read from the live scene parts, or from disk for the saved game.
 */
#include "handset_fixture.hpp"

#include <cstdlib>
#include <string_view>

#include "engine/input_bindings.hpp"
#include "engine/keyboard.hpp"
#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "flow/game_entry.hpp"
#include "flow/menu_selections.hpp"
#include "handset_layout.hpp"
#include "level/saved_game/saved_game.hpp"
#include "world/contexts.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo::test {

namespace {

// Can be finished by holding right: the ball starts at column 0 of row 2 and the exit is in the
// same row, at index 2 * 9 + 8 = 26.
constexpr const char* kExitLevel =
    R"({"value":{"level":1,"mStartCol":0,"mStartRow":2,"mStartBallSize":12,"mExitPosX":8,)"
    R"("mExitPosY":2,"mTotalNumRings":1,"mTileMapWidth":9,"mTileMapHeight":4,"tileMap":)"
    R"([0,0,0,0,0,0,0,0,0,0,0,0,13,0,0,0,0,0,0,0,0,14,0,0,0,0,9,1,1,1,1,1,1,1,1,1],)"
    R"("MoveSpikes":[]}})";
// Loses lives without any input: the ball starts at column 1, row 0, and the 3 at index 21 is
// column 1 of row 4, straight below it.
constexpr const char* kSpikeLevel =
    R"({"value":{"level":1,"mStartCol":1,"mStartRow":0,"mStartBallSize":12,"mExitPosX":4,)"
    R"("mExitPosY":0,"mTotalNumRings":0,"mTileMapWidth":5,"mTileMapHeight":6,"tileMap":)"
    R"([0,0,0,0,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3,0,0,0,1,1,1,1,1],"MoveSpikes":[]}})";
// The moving spike's bounds, columns 4 to 9 and rows 0 to 2, match the block of 10s if right and
// bottom are exclusive. That block lies above row 3, where the ball starts.
constexpr const char* kPatrolLevel =
    R"({"value":{"level":1,"mStartCol":0,"mStartRow":3,"mStartBallSize":12,"mExitPosX":8,)"
    R"("mExitPosY":3,"mTotalNumRings":1,"mTileMapWidth":9,"mTileMapHeight":5,"tileMap":)"
    R"([0,0,0,0,10,10,10,10,10,0,0,0,0,10,10,10,10,10,0,0,0,13,0,0,0,0,0,)"
    R"(0,0,0,14,0,0,0,0,9,1,1,1,1,1,1,1,1,1],)"
    R"("MoveSpikes":[{"id":1,"mMOTopLeftX":4,"mMOTopLeftY":0,"mMOBotRightX":9,)"
    R"("mMOBotRightY":2,"mMODirectionX":1,"mMODirectionY":0,"mMOOffsetX":0,"mMOOffsetY":0}]}})";

// Rolling right along row 2 meets the revival point at column 2 (index 18) before the spike at
// column 5 (index 21), so a death there has a point to return to.
constexpr const char* kRevivalLevel =
    R"({"value":{"level":1,"mStartCol":0,"mStartRow":2,"mStartBallSize":12,"mExitPosX":7,)"
    R"("mExitPosY":2,"mTotalNumRings":0,"mTileMapWidth":8,"mTileMapHeight":4,"tileMap":)"
    R"([0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7,0,0,3,0,9,1,1,1,1,1,1,1,1],)"
    R"("MoveSpikes":[]}})";

}  // namespace

// Only queues the event; the game sees it when a frame next runs. Just the scancode is filled in,
// not the key symbol.
void PushKey(SDL_Scancode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  SDL_PushEvent(&e);
}

Handset::Handset(const std::filesystem::path& data, Options options, std::string_view controls)
    : _data(data) {
  namespace fs = std::filesystem;
  const fs::path shipped = KOLO_ASSETS_DIR;
  // Linked rather than copied. Level is handled apart so that a test can swap the levels and keep
  // all other assets.
  for (const char* folder : {"Sprites", "Sounds", "Templates", "Config"})
    fs::create_directory_symlink(shipped / folder, _assets.path() / folder);
  if (options.levels == Fixture::Shipped) {
    fs::create_directory_symlink(shipped / "Level", _assets.path() / "Level");
  } else {
    fs::create_directories(_assets.path() / "Level");
  }
  // Level 11 gets the exit level under every generated fixture, so the last level can be
  // completed. With Fixture::Spike, levels 1 to 10 are spike levels. The JSON says level 1 in each
  // file; the file name tells them apart.
  for (int level = 1; level <= 11 && options.levels != Fixture::Shipped; ++level) {
    const char* text = kExitLevel;
    if (level < 11 && options.levels == Fixture::Spike) text = kSpikeLevel;
    if (level < 11 && options.levels == Fixture::RevivalThenSpike) text = kRevivalLevel;
    if (level < 11 && options.levels == Fixture::Patrol) text = kPatrolLevel;
    WriteText(_assets.path() / "Level" / ("level_" + std::to_string(level) + ".json"), text);
  }
  _store = std::make_unique<PreferenceStore>(_data);
  engine::EngineConfig config;
  config.headless = true;
  config.audio = false;
  config.assetsRoot = _assets.path();
  // Makes time depend on the frame count alone, which the tests' frame arithmetic relies on.
  config.fixedFrameSeconds = 1.0f / 60.0f;
  app::HandsetGeometry::WindowSizeFor(2, config.windowWidthPx, config.windowHeightPx);
  // The default size is replaced only when both dimensions are given.
  if (options.windowW > 0 && options.windowH > 0) {
    config.windowWidthPx = options.windowW;
    config.windowHeightPx = options.windowH;
  }
  _engine = std::make_unique<engine::Engine>(config);
  // Custom bindings are read before the scene is built; an empty string keeps the engine's own.
  // Text passed to the callback is dropped.
  if (!controls.empty()) _engine->bindings().Read(controls, [](std::string_view) {});
  app::HandsetOptions handset;
  // A plain pointer: the store stays owned by this fixture and has to outlive the engine.
  handset.store = _store.get();
  handset.ads = options.ads;
  handset.layout = options.layout;
  handset.analyticsFolder = _data;
  handset.layout = options.layout;
  _parts = app::BuildHandset(*_engine, handset);
}

Handset::~Handset() {
  // The engine goes first, while the store its scene uses still exists. The event queue is shared
  // by the whole process, so leftover events would otherwise reach the next Handset.
  _engine.reset();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void Handset::Frames(int count) {
  _engine->RunFrames(count);
}

void Handset::KeyDown(SDL_Scancode key) {
  PushKey(key, true);
  Frames(1);
}

void Handset::KeyUp(SDL_Scancode key) {
  PushKey(key, false);
  Frames(1);
}

// Takes two frames, one for the press and one for the release, which counts in tests that measure
// time.
void Handset::Tap(SDL_Scancode key) {
  KeyDown(key);
  KeyUp(key);
}

void Handset::Shot(const std::string& name) {
  const char* folder = std::getenv("KOLO_TEST_SHOTS");
  // Without KOLO_TEST_SHOTS set to a folder, this does nothing.
  if (folder == nullptr || *folder == '\0') return;
  std::filesystem::create_directories(folder);
  _engine->CaptureFrame(std::filesystem::path(folder) / (name + ".png"));
}

GameEntity* Handset::Ball() const {
  Contexts* contexts = _parts.entry->contexts();
  // Null until the first level is started, so tests check the result before using it.
  if (contexts == nullptr) return nullptr;
  return contexts->game().GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
}

std::optional<KoloSaveData> Handset::StoredGame() const {
  // Opens a second store on the folder instead of asking _store, so the answer is what was really
  // written to disk.
  PreferenceStore fresh(_data);
  return SavedGame(fresh).LoadSavedData();
}

engine::SceneObject* Handset::menuEntry(MenuSelections::Selection which) const {
  // Indexed by the enum's value, so the order has to follow MenuSelections::Selection.
  static constexpr const char* kNames[] = {"Continue", "New Game", "High Score", "Tutorial"};
  return _parts.menuView->FindChild(kNames[static_cast<int>(which)]);
}

bool Handset::menuEntryShown(MenuSelections::Selection which) const {
  const engine::SceneObject* entry = menuEntry(which);
  // An entry under a hidden parent counts as not shown.
  return entry != nullptr && entry->activeInHierarchy();
}

std::string Handset::highScoreText() const {
  const engine::SceneObject* table = _parts.highScorePanel->FindChild("Paper")->FindChild("Table");
  return table->GetComponent<engine::Text>()->text();
}

bool Handset::MenuOffersContinue() const {
  return _parts.selections->_canContinue;
}

}  // namespace kolo::test
