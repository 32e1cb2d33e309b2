#pragma once

// The whole handset scene, headless: the real controller, screens, keypad, entry,
// session, views and services, over a temporary data folder and an assets folder whose
// levels the test chooses (the art, sounds and templates are the shipped ones).

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "flow/menu_selections.hpp"
#include "handset_scene.hpp"
#include "level/saved_game/save_data.hpp"
#include "store/preference_store.hpp"
#include "store/temp_folder.hpp"

namespace kolo {
class GameEntity;
}  // namespace kolo

namespace kolo::test {

/// Tiny levels (one screen) written into the test's assets folder.
enum class Fixture {
  /// Roll right through the one ring and out of the exit: done in about two seconds.
  Exit,
  /// The ball drops onto a floor spike at once and again after each revival: the game
  /// is lost after its three lives, about four seconds after the start.
  Spike,
  /// Roll right past a revival point into a spike on the floor.
  RevivalThenSpike,
  /// The exit level with a moving spike patrolling under the ceiling, out of the ball's
  /// way while it stands at the start.
  Patrol,
  /// The shipped levels.
  Shipped,
};

/// Queues a keyboard key event for the next frame.
void PushKey(SDL_Scancode key, bool down);

class Handset {
 public:
  struct Options {
    bool ads = true;
    /// The level written as level 1..11 (level 11 always an exit level).
    Fixture levels = Fixture::Exit;
    /// The window's size in pixels; 0 x 0: the handset at scale 2 (304 x 770).
    int windowW = 0;
    int windowH = 0;
    /// How the parts sit in the window (Auto: as its shape suits).
    app::LayoutChoice layout = app::LayoutChoice::Auto;
  };

  /// `data` is the data folder (kept across handsets to test restarts).
  /// `controls` is a controls.json text read before the handset is built, as the game
  /// reads its own.
  Handset(const std::filesystem::path& data, Options options, std::string_view controls = {});
  ~Handset();

  engine::Engine& engine() { return *_engine; }
  app::Handset& parts() { return _parts; }
  PreferenceStore& store() { return *_store; }

  /// Runs frames at 1/60 s.
  void Frames(int count);
  /// A keyboard key down in the next frame and up in the one after.
  void Tap(SDL_Scancode key);
  void KeyDown(SDL_Scancode key);
  void KeyUp(SDL_Scancode key);

  /// With KOLO_TEST_SHOTS=<folder> set, writes the frame as it stands to <folder>/<name>.png
  /// (to look at what a test saw); nothing otherwise.
  void Shot(const std::string& name);

  /// The ball of the running game, or null.
  GameEntity* Ball() const;
  /// The saved game in the store now (read afresh from the file by a new store).
  std::optional<KoloSaveData> StoredGame() const;
  /// Whether the menu offers Continue now.
  bool MenuOffersContinue() const;
  /// The menu entry's object, and whether it is shown.
  engine::SceneObject* menuEntry(MenuSelections::Selection which) const;
  bool menuEntryShown(MenuSelections::Selection which) const;
  /// The high-score panel's text as shown.
  std::string highScoreText() const;

 private:
  TempFolder _assets;
  std::filesystem::path _data;
  std::unique_ptr<PreferenceStore> _store;
  std::unique_ptr<engine::Engine> _engine;
  app::Handset _parts;
};

}  // namespace kolo::test
