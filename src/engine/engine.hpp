#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/owned_texture.hpp"
#include "engine/png_bytes.hpp"
#include "engine/ui_system.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;
struct EmscriptenVisibilityChangeEvent;

namespace kolo::engine {

class Actions;
class Audio;
class FontLibrary;
class Gamepads;
class InputBindings;
class Keyboard;
class Renderer2D;
class Resources;
class RoutineScheduler;
class Scene;
class Tweens;
class UiSystem;

/// Whether this is the browser build (WebAssembly), whose platform edge differs.
#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

/// How the engine starts.
struct EngineConfig {
  /// No window and no display: frames are drawn by the software renderer into an
  /// offscreen surface of the window's size and driven with fixedFrameSeconds.
  bool headless = false;
  std::string title = "Kolo";
  /// The desktop entry's id (its file name without ".desktop"): the window's class on X11
  /// and its app id on Wayland, so that docks and task bars tie the window to the entry.
  /// Empty: SDL's own (the program's name). An SDL_VIDEO_X11_WMCLASS or
  /// SDL_VIDEO_WAYLAND_WMCLASS in the environment wins.
  std::string appId;
  /// The window's icon: a PNG resource path under assetsRoot ("Sprites/UI/window_icon");
  /// empty or unreadable: none (a log line says which).
  std::string iconPath;
  int windowWidthPx = 660;
  int windowHeightPx = 900;
  /// The folder that resource paths are relative to.
  std::filesystem::path assetsRoot = "assets";
  /// Frame time of a headless frame, in seconds.
  float fixedFrameSeconds = 1.0f / 60.0f;
  /// Try to open an audio device; without one (or with false) the game runs silent.
  bool audio = true;
  /// A font file or a fontconfig family name for all text; empty: "DejaVu Sans" (in the
  /// browser, which has no fontconfig: the file kBrowserFontFile bundled with the game).
  std::string font;
  /// Use SDL's software renderer for the window too.
  bool softwareRenderer = false;
  /// Keep the picture between frames in a texture of the window's size even where the
  /// renderer draws into pixels of the window's own that stay (headless, the software
  /// renderer), as a renderer on the graphics card must: for tests of that way.
  bool pictureInTexture = false;
  /// Fill the screen (at the desktop's resolution) instead of opening a window of the
  /// size above. No effect headless.
  bool fullscreen = false;
  /// Seed of random(). Absent: a fixed seed headless (two headless runs with the same
  /// input draw the same frames), the system's entropy with a window.
  std::optional<std::uint32_t> randomSeed;
};

/// The platform layer: window (or offscreen surface), frame loop, scene, resources,
/// drawing, user interface, keyboard and gamepads, audio, timed sequences and tweens.
///
/// A frame, in order: window and input events (keyboard state, pointer events to
/// buttons, pause and quit), Start callbacks, Update(frame time), timed sequences,
/// tweens, LateUpdate(frame time), deferred destruction, drawing (cameras, then
/// canvases) and presenting. The frame time handed out is the real time since the last
/// frame (headless: the fixed frame time), capped at kMaxFrameSeconds so a stall does
/// not make the game race afterwards. Everything runs on the calling thread; one
/// engine at a time.
class Engine {
 public:
  static constexpr float kMaxFrameSeconds = 1.0f / 3.0f;

  /// Opens SDL and the window or the offscreen surface. Throws std::runtime_error with
  /// SDL's reason when that cannot be done.
  explicit Engine(EngineConfig config);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  /// Destroys the scene first (OnDestroy runs for every component), then closes SDL.
  ~Engine();

  const EngineConfig& config() const { return _config; }
  bool headless() const { return _config.headless; }

  Scene& scene() { return *_scene; }
  Resources& resources() { return *_resources; }
  Audio& audio() { return *_audio; }
  /// The physical keys; the game reads actions() instead.
  Keyboard& keyboard() { return *_keyboard; }
  Gamepads& gamepads() { return *_gamepads; }
  /// Which keys and pad buttons play which action (read a controls file into it).
  InputBindings& bindings() { return *_bindings; }
  /// The frame's actions from the keyboard, the pads and the bindings: what the game
  /// reads of its input.
  const Actions& actions() const { return *_actions; }
  UiSystem& ui() { return *_ui; }
  Tweens& tweens() { return *_tweens; }
  RoutineScheduler& routines() { return *_routines; }
  Renderer2D& renderer2d() { return *_renderer2d; }
  FontLibrary& fonts() { return *_fonts; }
  /// The one source of random choices of the scene (menu backdrop, random level), seeded
  /// as EngineConfig::randomSeed says.
  std::mt19937& random() { return _random; }

  /// Whether Run hands the frame loop to the host and returns at once (the browser, whose
  /// page must get control back between frames). The engine, and everything its scene
  /// refers to, must then outlive the caller: it runs until the page goes or Quit.
  static constexpr bool kRunReturnsAtOnce = kInBrowser;

  /// Runs frames until Quit, waiting between frames to keep the target frame rate. In the
  /// browser (kRunReturnsAtOnce) the browser calls each frame at its display's pace and
  /// Run returns at once; after Quit the frames stop and the page's Module.onQuit runs.
  void Run();
  /// Runs `count` frames at once (headless: with the fixed frame time, no waiting;
  /// with a window: timed as Run does). Stops early after Quit.
  void RunFrames(int count);
  /// One frame with an explicit frame time (capped as always).
  void RunFrame(float frameSeconds);

  /// Ends the loop after the current frame; OnApplicationQuit runs once, at once.
  void Quit();
  bool quitRequested() const { return _quit; }

  /// Frames a second that Run aims for; 0 or less: as fast as it goes.
  int targetFrameRate() const { return _targetFrameRate; }
  void targetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

  /// The frame time handed to this frame's callbacks, in seconds.
  float frameSeconds() const { return _frameSeconds; }
  /// Game time: the sum of the frame times so far, in seconds.
  double time() const { return _time; }
  /// Frames run so far (the number of the current frame while one runs).
  std::uint64_t frameCount() const { return _frame; }
  /// Whether the application is paused (minimised or without focus).
  bool paused() const { return _paused; }

  /// Whether the window fills the screen (headless: what was last asked for).
  bool fullscreen() const { return _fullscreen; }
  /// Fills the screen at the desktop's resolution, or goes back to the window it was;
  /// false (with a log line) when the system refuses. F11 and Alt+Enter call it with the
  /// opposite of fullscreen(); those keys do not reach the keyboard. On an X display
  /// without a window manager, which would leave the window as it is while SDL took it for
  /// full screen, the window itself is moved and sized over the screen, and back. In the
  /// browser the page makes itself full screen (the canvas follows the page's size), so
  /// this only notes the state asked for.
  bool SetFullscreen(bool fullscreen);

  /// Window (or offscreen surface) size in pixels: the renderer's output, which on a
  /// high-DPI screen is larger than the window's size in the system's points.
  void WindowSize(int& widthPx, int& heightPx) const;
  /// Renderer pixels per window point, per axis: 2 on a doubled high-DPI screen, 1
  /// elsewhere and without a window.
  void PixelsPerPoint(float& x, float& y) const;
  /// Draws the next frame whole, as the first one is. Every frame after the first draws
  /// only where it differs from the frame before (where a user interface element changed,
  /// and every camera's view), over the picture the frame before left; the pixels are the
  /// same as a whole frame's. This is for what cannot know that, a test comparing the two.
  void DrawWholeNextFrame() { _drawnW = 0; }
  /// Draws the current state of the scene and reads the window's pixels back (ARGB8888,
  /// the window's size); null, with `error` set to one line, when they cannot be read.
  OwnedSurface ReadFrame(std::string& error);
  /// Draws the current state of the scene and writes it to a PNG file, through the
  /// checked writer of outputs (the old file stays when the new one cannot be written
  /// whole); false, with a log line, when it cannot be written.
  bool CaptureFrame(const std::filesystem::path& pngFile);

 private:
  void OpenDisplay();
  void SetWindowIcon();
  /// Full screen without a window manager: the window moved and sized over its display.
  bool CoverScreen(bool cover);
  void PollEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(std::uint8_t what);
  void HandlePointerEvent(const SDL_Event& event);
  /// F11 or Alt+Enter going down: toggles full screen; true when it was one of them.
  bool HandleWindowKey(const SDL_Event& event);

  void SetPaused(bool paused);
  void Draw();
  float MeasureFrameSeconds();
  void WaitForNextFrame();
  static void BrowserFrame(void* engine);
  static int BrowserVisibility(int eventType, const EmscriptenVisibilityChangeEvent* event,
                               void* engine);

  EngineConfig _config;
  SDL_Window* _window = nullptr;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<Audio> _audio;
  std::unique_ptr<FontLibrary> _fonts;
  std::unique_ptr<Resources> _resources;
  std::unique_ptr<Keyboard> _keyboard;
  std::unique_ptr<InputBindings> _bindings;
  std::unique_ptr<Actions> _actions;
  std::unique_ptr<Gamepads> _gamepads;
  std::unique_ptr<RoutineScheduler> _routines;
  std::unique_ptr<Renderer2D> _renderer2d;
  std::unique_ptr<Tweens> _tweens;
  std::unique_ptr<UiSystem> _ui;
  std::unique_ptr<Scene> _scene;
  /// What the last frame drew, for the next to draw only where it changes: the window's
  /// picture in a window (the window's own buffer is not kept between frames; headless,
  /// the surface is), the user interface's drawing steps and the cameras' rectangles, and
  /// the window size (0: draw the whole next frame). `_region` is the frame's parts.
  OwnedTexture _picture;
  /// The window's own pixels stay from one frame to the next: no `_picture`.
  bool _pictureStays = false;
  std::vector<UiDrawOp> _lastOps;
  std::vector<SDL_Rect> _cameraRects;
  std::vector<SDL_Rect> _lastCameraRects;
  std::vector<SDL_Rect> _region;
  int _drawnW = 0;
  int _drawnH = 0;
  std::mt19937 _random;
  int _targetFrameRate = 60;
  float _frameSeconds = 0.0f;
  double _time = 0.0;
  std::uint64_t _frame = 0;
  std::uint64_t _lastFrameCounter = 0;
  bool _paused = false;
  bool _fullscreen = false;
  /// The window covers its display by CoverScreen; `_windowed` is where it was before.
  bool _coversScreen = false;
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } _windowed;
  bool _quit = false;
  bool _quitRaised = false;
};

}  // namespace kolo::engine
