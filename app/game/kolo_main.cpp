// kolo: the game in a window, or headless for tests and screenshots.
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "asset_folder.hpp"
#include "engine/data_folder.hpp"
#include "engine/engine.hpp"
#include "engine/gamepad.hpp"
#include "engine/input_bindings.hpp"
#include "engine/log.hpp"
#include "game_options.hpp"
#include "handset_layout.hpp"
#include "handset_scene.hpp"
#include "i18n/translations.hpp"
#include "key_script.hpp"
#include "kolo_version.hpp"
#include "language_font.hpp"
#include "level_trial.hpp"
#include "locale_folder.hpp"
#include "replay_player.hpp"
#include "run_recorder.hpp"
#include "store/data_folder.hpp"
#include "store/data_folder_lock.hpp"
#include "store/line_text.hpp"
#include "store/output_file.hpp"
#include "store/preference_store.hpp"
#include "store/regular_file.hpp"
#include "window_settings.hpp"

namespace {

using kolo::app::GameOptions;
using kolo::app::HandsetGeometry;
using kolo::app::KeyEvent;
using kolo::app::WindowSettings;

constexpr int kBadUsage = 2;
constexpr int kFolderInUse = 3;
constexpr int kNoDisplay = 4;
constexpr int kFolderUnusable = 5;
constexpr int kHeadlessScale = 2;

// Found once, at the start (FindAssets).
std::filesystem::path& AssetsFolder() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path AssetsRoot() {
  return AssetsFolder();
}

/// The player's own keys and pad buttons, from controls.json in the data folder (before
/// the handset is built: its tutorial shows them).
void ReadControls(kolo::engine::Engine& engine, const std::filesystem::path& dataFolder) {
  constexpr std::size_t kMaxControlsBytes = 64u << 10;
  const std::filesystem::path file = dataFolder / "controls.json";
  kolo::FileText read = kolo::ReadRegularFile(file, kMaxControlsBytes);
  if (read.status == kolo::FileText::Status::Missing) return;
  if (read.status == kolo::FileText::Status::Failed) {
    kolo::engine::Log::Write("controls.json: " + read.error + "; the default controls stay");
    return;
  }
  engine.bindings().Read(read.text, [](std::string_view line) { kolo::engine::Log::Write(line); });
}

/// The desktop's room for a window, in points, before any window; nothing when SDL cannot
/// tell.
std::optional<WindowSettings::Size> UsableDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
  std::optional<WindowSettings::Size> room;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // Room for the window's title bar and frame.
    room = WindowSettings::Size{usable.w, usable.h - 40};
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return room;
}

/// The size the window (or the headless picture) opens at: --window's, else the one that
/// shows the settings' arrangement at their scale.
WindowSettings::Size OpeningSize(const GameOptions& options, const WindowSettings& window) {
  return options.window ? *options.window : window.WindowSize();
}

kolo::engine::EngineConfig ConfigFor(const GameOptions& options, const WindowSettings& window) {
  kolo::engine::EngineConfig config;
  config.headless = options.headless;
  config.title = "Kolo";
  // The desktop entry io.kolo.Kolo.desktop says StartupWMClass=io.kolo.Kolo.
  config.appId = "io.kolo.Kolo";
  config.iconPath = "Sprites/UI/window_icon";
  config.assetsRoot = AssetsRoot();
  config.fixedFrameSeconds = 1.0f / 60.0f;
  config.audio = !options.headless && !options.mute;
  config.fullscreen = window.fullscreen;
  // The game draws a 132 x 96 view scaled once and a small handset: SDL's software
  // renderer does that in well under a millisecond, and a GL driver would more than
  // quintuple the memory (Mesa alone maps some 60 MB).
  config.softwareRenderer = true;
  const WindowSettings::Size size = OpeningSize(options, window);
  config.windowWidthPx = size.w;
  config.windowHeightPx = size.h;
  return config;
}

/// The window as it is now, to open it so next time: the layout chosen, and the scale that
/// fits the window in points (a full-screen window keeps the scale it had as a window).
WindowSettings WindowNow(const kolo::engine::Engine& engine, const kolo::app::HandsetLayout& layout,
                         const WindowSettings& start) {
  WindowSettings now = start;
  now.note.clear();
  now.layout = layout.choice();
  now.fullscreen = engine.fullscreen();
  if (now.fullscreen) return now;
  int w = 0;
  int h = 0;
  engine.WindowSize(w, h);
  float sx = 1.0f;
  float sy = 1.0f;
  engine.PixelsPerPoint(sx, sy);
  const kolo::app::LayoutFit fit =
      HandsetGeometry::Fit(now.layout, static_cast<int>(w / sx), static_cast<int>(h / sy));
  now.arrangement = fit.arrangement;
  now.scale = std::min(GameOptions::kMaxScale, fit.scale);
  return now;
}

kolo::app::LayoutChoice LayoutChoiceFrom(const GameOptions& options) {
  if (!options.layout) return kolo::app::LayoutChoice::Auto;
  return kolo::app::LayoutChoiceNamed(*options.layout).value_or(kolo::app::LayoutChoice::Auto);
}

void PushKey(const KeyEvent& event) {
  SDL_Event e{};
  e.type = event.down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = event.down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = event.key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(event.key);
  SDL_PushEvent(&e);
}

/// Exactly `frames` frames at the fixed frame time, each after its key events.
void RunHeadless(kolo::engine::Engine& engine, std::uint64_t frames,
                 const std::vector<KeyEvent>& keys) {
  std::size_t next = 0;
  for (std::uint64_t frame = 1; frame <= frames && !engine.quitRequested(); ++frame) {
    for (; next < keys.size() && keys[next].frame == frame; ++next)
      PushKey(keys[next]);
    engine.RunFrames(1);
  }
}

/// Whether a window can be had at all: on Linux, an X or Wayland display named in the
/// environment, or a video driver the player chose (SDL_VIDEODRIVER). Without one, SDL
/// would fall back to a driver that shows nothing, and the game would run unseen.
bool DisplayNamed() {
#ifdef __linux__
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
#else
  return true;
#endif
}

/// `recorder` (or null) and the replay player are made before the engine, so they outlive
/// the scene whose events they follow.
int Play(const GameOptions& options, const std::vector<KeyEvent>& keys,
         kolo::app::LevelTrial* trial, std::unique_ptr<kolo::app::RunRecorder> recorder,
         std::unique_ptr<kolo::app::ReplayPlayer> player, const std::filesystem::path& dataFolder,
         const std::string& language) {
  // Nor a GL texture behind the window's own framebuffer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // On the heap: in the browser both must outlive this function (see below).
  auto ownedStore = std::make_unique<kolo::PreferenceStore>(
      dataFolder, [](std::string_view line) { kolo::engine::Log::Write(line); });
  kolo::PreferenceStore& store = *ownedStore;
  WindowSettings window;
  if (options.headless) {
    // Headless runs lay out as their options say and nothing remembered: the same options
    // draw the same pictures.
    window.layout = LayoutChoiceFrom(options);
    window.arrangement = window.layout == kolo::app::LayoutChoice::Wide
                             ? kolo::app::Arrangement::Wide
                             : kolo::app::Arrangement::Handset;
    window.scale = options.scale.value_or(kHeadlessScale);
    window.fullscreen = options.fullscreen;
  } else {
    window = WindowSettings::Choose(options, store, UsableDisplay());
  }
  if (!window.note.empty()) kolo::engine::Log::Write(window.note);
  auto ownedEngine = std::make_unique<kolo::engine::Engine>(ConfigFor(options, window));
  kolo::engine::Engine& engine = *ownedEngine;
  // Pads SDL does not know yet: the community's mapping file, where the player put it.
  engine.gamepads().LoadMappingsAtStart(dataFolder / "gamecontrollerdb.txt");
  ReadControls(engine, dataFolder);
  const std::string note = kolo::app::SpeakOnlyWhatTheFontDraws(engine.fonts());
  if (!note.empty()) kolo::engine::Log::Write(note);
#ifdef __EMSCRIPTEN__
  // The page speaks as the game does; it reads the choice here (its tests too). The name
  // holds letters, digits and _ . @ - only (i18n::IsLanguageName).
  const std::string spoken = note.empty() ? language : std::string("en");
  emscripten_run_script(("Module.koloLanguage='" + spoken + "'").c_str());
#else
  static_cast<void>(language);
#endif
  kolo::app::HandsetOptions handset;
  handset.store = &store;
  handset.ads = !options.noAds;
  handset.analytics = !options.noAnalytics;
  handset.analyticsFolder = dataFolder;
  handset.layout = window.layout;
  kolo::app::Handset parts = kolo::app::BuildHandset(engine, handset);
  if (recorder) recorder->Attach(*parts.entry);
  if (recorder && trial) recorder->LevelFrom(trial->levelFile(), trial->levelText());
  if (player || trial) {
    // The controller's first frame shows the menu; the replay or the trial starts over it.
    engine.RunFrames(1);
    if (player) player->Begin(parts);
    if (trial) trial->Begin(parts);
  }
  if (options.headless) {
    RunHeadless(engine, *options.frames, keys);
  } else {
    engine.Run();
    if constexpr (kolo::engine::Engine::kRunReturnsAtOnce) {
      // The browser calls the frames from now on: the game lives as long as the page.
      static_cast<void>(ownedEngine.release());
      static_cast<void>(ownedStore.release());
      static_cast<void>(recorder.release());
      static_cast<void>(player.release());
      return EXIT_SUCCESS;
    }
  }
  int status = EXIT_SUCCESS;
  if (options.screenshotPath && !engine.CaptureFrame(*options.screenshotPath))
    status = EXIT_FAILURE;
  if (!options.headless) WindowNow(engine, *parts.layout, window).Remember(store);
  // Ending the run is quitting the application: the level in play is saved.
  engine.Quit();
  store.Flush();
  if (trial) std::cout << trial->ResultLine() << std::endl;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit (ulimit -f) a write then fails and takes the path of any failed
  // write ("not saved"), instead of the signal killing the game in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  // The language first: the refusals and the help of the command line speak it too.
  const kolo::i18n::FoundLanguage language =
      kolo::cli::UseLanguageOfThisRun(GameOptions::LanguageAsked(args));
  std::string error;
  const std::optional<GameOptions> options = GameOptions::Parse(args, error);
  if (!options) {
    std::cerr << "kolo: " << error << "\n";
    return kBadUsage;
  }
  if (options->help || options->version) {
    std::cout << (options->help ? kolo::app::GameUsage() : kolo::app::GameVersion() + "\n");
    return EXIT_SUCCESS;
  }
  if (!options->headless && !kolo::engine::kInBrowser && !DisplayNamed()) {
    std::cerr << "kolo: "
              << kolo::Tr(
                     "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); play "
                     "under Xvfb (xvfb-run -a kolo) or headless (kolo --headless --frames "
                     "600 --screenshot shot.png)")
              << "\n";
    return kNoDisplay;
  }
  std::vector<KeyEvent> keys;
  if (options->keysPath) {
    auto script = kolo::app::ReadKeyScript(*options->keysPath, error);
    if (!script) {
      std::cerr << "kolo: " << error << "\n";
      return kBadUsage;
    }
    keys = std::move(*script);
  }
  std::optional<std::filesystem::path> assets = kolo::cli::FindAssets(
      kolo::cli::ThisProgramsAssetSearch(
          options->assetsDir ? std::optional<std::filesystem::path>(*options->assetsDir)
                             : std::nullopt),
      error);
  if (!assets) {
    std::cerr << "kolo: " << error << "\n";
    return kBadUsage;
  }
  AssetsFolder() = *assets;
  std::unique_ptr<kolo::app::LevelTrial> trial;
  if (options->levelPath) {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    trial = kolo::app::LevelTrial::Load(*options->levelPath, errors, warnings);
    for (const std::vector<std::string>* lines : {&warnings, &errors}) {
      for (const std::string& line : *lines)
        std::cerr << "kolo: " << line << "\n";
    }
    if (!trial) return kBadUsage;
  }
  if (options->screenshotPath) {
    // Checked before the run: a pipe no one reads would block the last frame's write forever,
    // and a folder that is not there would waste the whole run.
    if (const std::string refused = kolo::ProbeOutputFile(*options->screenshotPath);
        !refused.empty()) {
      std::cerr << "kolo: --screenshot \""
                << kolo::QuoteForLine(*options->screenshotPath, kolo::kMaxQuotedPathBytes)
                << "\": " << refused << "\n";
      return kBadUsage;
    }
  }
  // Read before the run, as the level of a trial is: a record that cannot be played is one
  // line, and nothing is started.
  std::unique_ptr<kolo::app::ReplayPlayer> player;
  if (options->replayPath) {
    player = kolo::app::ReplayPlayer::Load(*options->replayPath, error);
    if (!player) {
      std::cerr << "kolo: " << error << "\n";
      return kBadUsage;
    }
  }
  // Checked before the run too: a pipe no one reads would block the record's open forever.
  std::unique_ptr<kolo::app::RunRecorder> recorder;
  if (options->recordPath) {
    recorder = kolo::app::RunRecorder::Open(*options->recordPath, AssetsRoot(), error);
    if (!recorder) {
      std::cerr << "kolo: " << error << "\n";
      return kBadUsage;
    }
  }
  if (options->headless) {
    // No window and no sound device, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // A replay and a trial of one level play on a folder of their own, so they never touch
  // the player's saved game, scores or settings, nor wait for a game running on them.
  std::filesystem::path scratch;
  std::optional<std::filesystem::path> chosenFolder = options->dataDir;
  if (options->replayPath || trial) {
    std::string pattern = (std::filesystem::temp_directory_path() /
                           (trial ? "kolo-level-XXXXXX" : "kolo-replay-XXXXXX"))
                              .string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::cerr << "kolo: cannot make a scratch folder for the " << (trial ? "level" : "replay")
                << "\n";
      return EXIT_FAILURE;
    }
    scratch = pattern;
    chosenFolder = scratch;
  }
  struct RemoveScratch {
    const std::filesystem::path& folder;
    ~RemoveScratch() {
      std::error_code ignored;
      if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
  } removeScratch{scratch};
  // A player's folder of the old name is copied to the new one first, once: a folder an
  // install under ~/.local fills with the game's own data must not hold the saved game.
  const std::string carriedOver = chosenFolder ? std::string() : kolo::CarryOverOldDataFolder();
  // Chosen once and handed to all that keeps files there: --data-dir (or the replay's
  // scratch folder), else the folder the environment names.
  const std::filesystem::path dataFolder = kolo::engine::DataFolder(chosenFolder);
  kolo::engine::Log::UseFolder(dataFolder);
  // Held until the program ends: one game at a time keeps the store of this folder.
  kolo::DataFolderLock::Refusal refusal = kolo::DataFolderLock::Refusal::InUse;
  std::optional<kolo::DataFolderLock> lock =
      kolo::DataFolderLock::Acquire(dataFolder, error, &refusal);
  if (!lock) {
    if (refusal == kolo::DataFolderLock::Refusal::InUse) {
      error = kolo::Fill(
          kolo::Tr("another kolo is already running on the data folder {0}"),
          "\"" + kolo::QuoteForLine(dataFolder.string(), kolo::kMaxQuotedPathBytes) + "\"");
    }
    std::cerr << "kolo: " << error << "\n";
    if (!options->headless)
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kolo", ("Kolo: " + error).c_str(), nullptr);
    // Told apart: another game ends, so trying again later helps; an unusable folder does not.
    return refusal == kolo::DataFolderLock::Refusal::InUse ? kFolderInUse : kFolderUnusable;
  }
  // Another game may have copied the old folder's files to the new one since this one
  // chose the old: that game plays there now.
  if (!chosenFolder && kolo::DefaultDataFolder() != dataFolder &&
      !kolo::DefaultDataFolder().empty()) {
    std::cerr << "kolo: "
              << kolo::Fill(kolo::Tr("another kolo is already running on the data folder {0}"),
                            "\"" +
                                kolo::QuoteForLine(kolo::DefaultDataFolder().string(),
                                                   kolo::kMaxQuotedPathBytes) +
                                "\"")
              << "\n";
    return kFolderInUse;
  }
  kolo::engine::Log::StartRun();
  kolo::engine::Log::Write("Kolo " + std::string(kolo::kKoloVersion));
  kolo::engine::Log::Write("Assets: " + AssetsRoot().string());
  if (!carriedOver.empty()) kolo::engine::Log::Write(carriedOver);
  for (const std::string& problem : language.problems)
    kolo::engine::Log::Write("Language: " + problem + "; passed over");
  kolo::engine::Log::Write(language.catalogue
                               ? "Language: " + language.name + " (" + language.file.string() + ")"
                               : std::string("Language: en (the game's own)"));
  try {
    return Play(*options, keys, trial.get(), std::move(recorder), std::move(player), dataFolder,
                language.catalogue ? language.name : std::string("en"));
  } catch (const std::exception& failure) {
    std::cerr << "kolo: " << failure.what() << "\n";
    return EXIT_FAILURE;
  }
}
