#include "engine/engine.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/browser_storage.hpp"
#endif

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/audio.hpp"
#include "engine/font_library.hpp"
#include "engine/frame_region.hpp"
#include "engine/gamepad.hpp"
#include "engine/input_actions.hpp"
#include "engine/input_bindings.hpp"
#include "engine/keyboard.hpp"
#include "engine/log.hpp"
#include "engine/math_types.hpp"
#include "engine/renderer_2d.hpp"
#include "engine/resources.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/tweens.hpp"
#include "engine/ui_system.hpp"
#include "engine/window_manager_check.hpp"
#include "store/line_text.hpp"
#include "store/output_file.hpp"

namespace kolo::engine {

namespace {

std::runtime_error SdlFailure(const char* what) {
  return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

namespace {

/// The seed of a headless run that names none: any fixed number does.
constexpr std::uint32_t kHeadlessSeed = 20240601u;

std::uint32_t SeedFor(const EngineConfig& config) {
  if (config.randomSeed) return *config.randomSeed;
  if (config.headless) return kHeadlessSeed;
  return std::random_device{}();
}

}  // namespace

Engine::Engine(EngineConfig config)
    : _config(std::move(config)), _random(SeedFor(_config)), _fullscreen(_config.fullscreen) {
  if (!_config.appId.empty()) {
    // Read by the video drivers when they start; the player's own settings win.
    setenv("SDL_VIDEO_X11_WMCLASS", _config.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", _config.appId.c_str(), 0);
  }
  SDL_SetHint(SDL_HINT_APP_NAME, _config.title.c_str());
  const Uint32 systems = _config.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (SDL_Init(systems) != 0) throw SdlFailure("SDL_Init");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour: crisp pixels
  IMG_Init(IMG_INIT_PNG);
  if (TTF_Init() != 0) {
    SDL_Quit();
    throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  }
  try {
    OpenDisplay();
  } catch (...) {
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    if (_surface != nullptr) SDL_FreeSurface(_surface);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    throw;
  }
  _audio = std::make_unique<Audio>(_config.audio);
  _resources = std::make_unique<Resources>(_renderer, *_audio, _config.assetsRoot);
  _fonts = std::make_unique<FontLibrary>(_config.font, _resources->LoadJson("Config/Font"),
                                         _config.assetsRoot);
  _keyboard = std::make_unique<Keyboard>();
  // The setting, exit, "no" and layout keys are M, Q, N and L where the keyboard layout
  // puts them; without a layout, where a US keyboard has them.
  auto placed = [](SDL_Keycode key, SDL_Scancode us) {
    const SDL_Scancode found = SDL_GetScancodeFromKey(key);
    return found != SDL_SCANCODE_UNKNOWN ? found : us;
  };
  _bindings = std::make_unique<InputBindings>(
      placed(SDLK_m, SDL_SCANCODE_M), placed(SDLK_q, SDL_SCANCODE_Q),
      placed(SDLK_n, SDL_SCANCODE_N), placed(SDLK_l, SDL_SCANCODE_L));
  _actions = std::make_unique<Actions>();
  _gamepads = std::make_unique<Gamepads>(*_actions, *_bindings);
  _routines = std::make_unique<RoutineScheduler>();
  _renderer2d = std::make_unique<Renderer2D>(_renderer);
  _scene = std::make_unique<Scene>(*this);
  _tweens = std::make_unique<Tweens>(*_scene);
  _ui = std::make_unique<UiSystem>(_renderer, *_fonts, *_scene);
#ifdef __EMSCRIPTEN__
  BrowserStorage::Start();
  emscripten_set_visibilitychange_callback(this, false, &Engine::BrowserVisibility);
#endif
}

void Engine::OpenDisplay() {
  const int w = std::max(1, _config.windowWidthPx);
  const int h = std::max(1, _config.windowHeightPx);
  if (_config.headless) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface == nullptr) throw SdlFailure("SDL_CreateRGBSurfaceWithFormat");
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (_renderer == nullptr) throw SdlFailure("SDL_CreateSoftwareRenderer");
    _pictureStays = !_config.pictureInTexture;
    return;
  }
  // Pixel sizes come from the renderer's output, so a high-DPI screen gets every pixel. In
  // the browser the page sizes the canvas (the whole page); a resizable window takes that
  // size and follows it whenever the page changes size (a resized browser, full screen), so
  // the game lays out for it as for a desktop window. There the size is the page's points:
  // SDL's frame in the browser is as many pixels as the canvas has points, and a canvas of
  // the screen's own pixels would show it in a corner of a denser screen (a quarter of it
  // at two pixels a point); the browser enlarges the points, pixel for pixel.
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (!kInBrowser) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (_config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  _window = SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, flags);
  if (_window == nullptr) throw SdlFailure("SDL_CreateWindow");
  SetWindowIcon();
  if (_config.fullscreen && !kInBrowser && LacksWindowManager(_window)) {
    // No window manager to make it so: SDL took full screen as done while the window kept
    // its size, so the game would lay out for a screen it does not cover. The window is
    // made to cover the screen here, as F11 does, and F11 gives the window back.
    SDL_SetWindowFullscreen(_window, 0);
    // SDL still takes the window for the screen's size until the X server says otherwise:
    // its own size, so that F11 gives back the window it opened as.
    SDL_SetWindowSize(_window, w, h);
    CoverScreen(true);
  }
  if (!_config.softwareRenderer) {
    _renderer =
        SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  }
  // No accelerated renderer (a bare X server, say): the software one always works.
  if (_renderer == nullptr) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (_renderer == nullptr) throw SdlFailure("SDL_CreateRenderer");
  // The software renderer draws into the window's surface, which keeps its pixels until
  // the window changes size (or is shown again: then the next frame is drawn whole).
  SDL_RendererInfo info;
  _pictureStays = SDL_GetRendererInfo(_renderer, &info) == 0 &&
                  (info.flags & SDL_RENDERER_SOFTWARE) != 0 && !_config.pictureInTexture;
}

void Engine::SetWindowIcon() {
  if (_config.iconPath.empty() || kInBrowser) return;
  const std::filesystem::path file = _config.assetsRoot / (_config.iconPath + ".png");
  SDL_Surface* icon = IMG_Load(file.c_str());
  if (icon == nullptr) {
    Log::Write("Window: no icon: " + QuoteForLine(IMG_GetError(), kMaxQuotedPathBytes));
    return;
  }
  SDL_SetWindowIcon(_window, icon);
  SDL_FreeSurface(icon);
}

Engine::~Engine() {
#ifdef __EMSCRIPTEN__
  // The browser must never call a frame of an engine that is gone.
  emscripten_cancel_main_loop();
  emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
  BrowserStorage::Stop();
#endif
  // Emptied before it goes, so that OnDestroy callbacks can still reach the scene.
  _scene->DestroyAll();
  _scene.reset();
  _ui.reset();
  _tweens.reset();
  _renderer2d.reset();
  _routines.reset();
  _resources.reset();
  _fonts.reset();
  _audio.reset();
  _gamepads.reset();
  _actions.reset();
  _bindings.reset();
  _keyboard.reset();
  _picture.Reset();
  SDL_DestroyRenderer(_renderer);
  if (_window != nullptr) SDL_DestroyWindow(_window);
  if (_surface != nullptr) SDL_FreeSurface(_surface);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

void Engine::WindowSize(int& widthPx, int& heightPx) const {
  if (SDL_GetRendererOutputSize(_renderer, &widthPx, &heightPx) != 0) {
    widthPx = _config.windowWidthPx;
    heightPx = _config.windowHeightPx;
  }
}

void Engine::PixelsPerPoint(float& x, float& y) const {
  x = y = 1.0f;
  if (_window == nullptr) return;
  int pointsW = 0;
  int pointsH = 0;
  SDL_GetWindowSize(_window, &pointsW, &pointsH);
  int pixelsW = 0;
  int pixelsH = 0;
  WindowSize(pixelsW, pixelsH);
  if (pointsW > 0 && pointsH > 0) {
    x = static_cast<float>(pixelsW) / static_cast<float>(pointsW);
    y = static_cast<float>(pixelsH) / static_cast<float>(pointsH);
  }
}

bool Engine::SetFullscreen(bool fullscreen) {
  if (_window != nullptr && !kInBrowser && (_coversScreen || LacksWindowManager(_window)))
    return CoverScreen(fullscreen);
  if (_window != nullptr && !kInBrowser &&
      SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Write(std::string("Window: cannot change full screen: ") + SDL_GetError());
    return false;
  }
  _fullscreen = fullscreen;
  return true;
}

bool Engine::CoverScreen(bool cover) {
  if (cover == _coversScreen) {
    _fullscreen = cover;
    return true;
  }
  if (cover) {
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &screen) != 0) {
      Log::Write(std::string("Window: cannot change full screen: ") + SDL_GetError());
      return false;
    }
    SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
    SDL_GetWindowSize(_window, &_windowed.w, &_windowed.h);
    SDL_SetWindowPosition(_window, screen.x, screen.y);
    SDL_SetWindowSize(_window, screen.w, screen.h);
  } else {
    SDL_SetWindowSize(_window, _windowed.w, _windowed.h);
    SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
  }
  _coversScreen = cover;
  _fullscreen = cover;
  return true;
}

bool Engine::HandleWindowKey(const SDL_Event& event) {
  const SDL_Keysym& key = event.key.keysym;
  const bool altEnter =
      (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) &&
      (key.mod & KMOD_ALT) != 0;
  if (key.scancode != SDL_SCANCODE_F11 && !altEnter) return false;
  // Held keys repeat: one toggle a press. In the browser the page itself answers these keys
  // (only a key's own handler may take the page to full screen): they are left alone here.
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && !kInBrowser)
    SetFullscreen(!_fullscreen);
  return true;
}

void Engine::Quit() {
  _quit = true;
  if (_quitRaised) return;
  _quitRaised = true;
  _scene->RaiseApplicationQuit();
}

void Engine::SetPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  if (paused) {
    _keyboard->ReleaseAll();
    _actions->ReleasePads();
    _ui->PointerCancelAll();
  }
  _scene->RaiseApplicationPause(paused);
}

void Engine::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0)
    HandleEvent(event);
}

void Engine::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Quit();
      break;
    case SDL_KEYDOWN:
      if (!HandleWindowKey(event)) {
        const SDL_Scancode key = event.key.keysym.scancode;
        _keyboard->KeyDown(key, event.key.repeat != 0);
      }
      break;
    case SDL_KEYUP:
      // The Return of an Alt+Enter still lets go, so a key held before Alt never sticks.
      if (event.key.keysym.scancode != SDL_SCANCODE_F11)
        _keyboard->KeyUp(event.key.keysym.scancode);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The kept picture may be gone with the textures' contents: the next frame is whole.
      _drawnW = 0;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window.event);
      break;
    default:
      if (!_gamepads->HandleEvent(event)) HandlePointerEvent(event);
      break;
  }
}

void Engine::HandleWindowEvent(std::uint8_t what) {
  switch (what) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      // The window's pixels may be new: the next frame draws them all.
      DrawWholeNextFrame();
      break;
    default:
      break;
  }
  switch (what) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      SetPaused(false);
      break;
    default:
      break;
  }
}

void Engine::HandlePointerEvent(const SDL_Event& event) {
  // The mouse is one pointer; fingers come with their own ids. Touches also arrive as
  // mouse events (SDL_TOUCH_MOUSEID), which are dropped so a tap counts once.
  constexpr std::int64_t kMouse = std::numeric_limits<std::int64_t>::min();
  int w = 0;
  int h = 0;
  WindowSize(w, h);
  // Mouse positions come in window points; the layout is in renderer pixels.
  float sx = 1.0f;
  float sy = 1.0f;
  PixelsPerPoint(sx, sy);
  // Each reads only the union member of its own event type.
  auto finger = [&] { return Vec2{event.tfinger.x * w, event.tfinger.y * h}; };
  auto leftMouse = [&] {
    return event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT;
  };
  auto button = [&] { return Vec2{event.button.x * sx, event.button.y * sy}; };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (leftMouse()) _ui->PointerDown(kMouse, button());
      break;
    case SDL_MOUSEBUTTONUP:
      if (leftMouse()) _ui->PointerUp(kMouse, button());
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        _ui->PointerMove(kMouse, {event.motion.x * sx, event.motion.y * sy});
      }
      break;
    case SDL_FINGERDOWN:
      _ui->PointerDown(event.tfinger.fingerId, finger());
      break;
    case SDL_FINGERMOTION:
      _ui->PointerMove(event.tfinger.fingerId, finger());
      break;
    case SDL_FINGERUP:
      _ui->PointerUp(event.tfinger.fingerId, finger());
      break;
    default:
      break;
  }
}

void Engine::Draw() {
  int w = 0;
  int h = 0;
  WindowSize(w, h);
  _renderer2d->RenderTargets();
  // A window's buffer on the graphics card is not kept from one frame to the next: there
  // the picture is drawn into a texture of the window's size, then copied whole. Without
  // one (a renderer that cannot draw into textures), every frame is drawn whole.
  SDL_Texture* frame = nullptr;
  if (!_pictureStays) {
    if (_picture.get() == nullptr || _picture.width() != w || _picture.height() != h) {
      _picture.Reset();
      SDL_Texture* made =
          SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      if (made != nullptr) SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
      _picture.Reset(made, w, h);
      _drawnW = 0;
    }
    frame = _picture.get();
  }
  SDL_SetRenderTarget(_renderer, frame);
  _ui->Layout(w, h);
  _ui->Prepare();
  _renderer2d->ScreenRects(w, h, _cameraRects);
  const SDL_Rect window{0, 0, w, h};
  const bool whole = _drawnW != w || _drawnH != h || (!_pictureStays && frame == nullptr);
  if (whole) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    _renderer2d->BlitTargets(w, h, nullptr);
    _ui->Draw();
  } else {
    // Only where something changed; each part is drawn as the whole frame would draw it.
    FrameRegion(_lastOps, _ui->ops(), _lastCameraRects, _cameraRects, window, _region);
    for (const SDL_Rect& part : _region) {
      SDL_RenderSetClipRect(_renderer, &part);
      SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
      SDL_RenderFillRect(_renderer, &part);
      _renderer2d->BlitTargets(w, h, &part);
      _ui->Draw(part);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
  }
  _lastOps.assign(_ui->ops().begin(), _ui->ops().end());
  _lastCameraRects.assign(_cameraRects.begin(), _cameraRects.end());
  _drawnW = w;
  _drawnH = h;
  if (frame != nullptr) {
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderCopy(_renderer, frame, nullptr, nullptr);
  }
}

void Engine::RunFrame(float frameSeconds) {
  _frameSeconds = std::clamp(frameSeconds, 0.0f, kMaxFrameSeconds);
  ++_frame;
  _time += _frameSeconds;
  _routines->SetClock(_time, _frame);
  int w = 0;
  int h = 0;
  WindowSize(w, h);
  _keyboard->BeginFrame();
  // Pointer events are hit-tested against the layout as it stands at the frame start.
  _ui->Layout(w, h);
  // The pads start once the first frame is up; those plugged in before are announced
  // by then, and opened in this frame's events.
  if (_frame > 1) _gamepads->Start();
  PollEvents();
  _actions->Update(*_keyboard, *_bindings);
  _scene->RunStarts();
  _scene->RunUpdates(_frameSeconds);
  _routines->Tick();
  _tweens->Tick(_frameSeconds);
  _scene->RunLateUpdates(_frameSeconds);
  _scene->FlushDestroyed();
  const bool minimised =
      _window != nullptr && (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0;
  if (!minimised) {
    Draw();
    SDL_RenderPresent(_renderer);
  }
}

float Engine::MeasureFrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  float seconds = _targetFrameRate > 0 ? 1.0f / _targetFrameRate : 1.0f / 60.0f;
  if (_lastFrameCounter != 0) {
    seconds = static_cast<float>(static_cast<double>(now - _lastFrameCounter) /
                                 static_cast<double>(SDL_GetPerformanceFrequency()));
  }
  _lastFrameCounter = now;
  return seconds;
}

void Engine::WaitForNextFrame() {
  if (_targetFrameRate <= 0 || _lastFrameCounter == 0) return;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double due = static_cast<double>(_lastFrameCounter) + frequency / _targetFrameRate;
  for (;;) {
    const double now = static_cast<double>(SDL_GetPerformanceCounter());
    const double leftMs = (due - now) * 1000.0 / frequency;
    if (leftMs <= 0.0) return;
    // Sleep most of the wait, spin the last millisecond: SDL_Delay oversleeps.
    if (leftMs > 1.5) {
      SDL_Delay(static_cast<Uint32>(leftMs - 1.0));
    } else {
      SDL_Delay(0);
    }
  }
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !_quit; ++i) {
    if (_config.headless) {
      RunFrame(_config.fixedFrameSeconds);
    } else {
      WaitForNextFrame();
      RunFrame(MeasureFrameSeconds());
    }
  }
}

void Engine::Run() {
#ifdef __EMSCRIPTEN__
  // 0 frames a second: the browser's animation frames, at the display's own pace.
  emscripten_set_main_loop_arg(&Engine::BrowserFrame, this, 0, 0);
#else
  while (!_quit)
    RunFrames(1);
#endif
}

int Engine::BrowserVisibility(int eventType, const EmscriptenVisibilityChangeEvent* event,
                              void* engine) {
  static_cast<void>(eventType);
#ifdef __EMSCRIPTEN__
  // A hidden page gets no more frames, and closing its tab gives none either: the pause
  // (which saves the level in play) must happen now, not at the next frame.
  static_cast<Engine*>(engine)->SetPaused(event->hidden != 0);
#else
  static_cast<void>(event);
  static_cast<void>(engine);
#endif
  return 0;
}

void Engine::BrowserFrame(void* engine) {
  auto& self = *static_cast<Engine*>(engine);
  if (self._quit) {
#ifdef __EMSCRIPTEN__
    emscripten_cancel_main_loop();
    // A page cannot close itself: it is told, and offers to start again.
    EM_ASM({
      if (Module.onQuit) Module.onQuit();
    });
#endif
    return;
  }
  self.RunFrame(self.MeasureFrameSeconds());
}

OwnedSurface Engine::ReadFrame(std::string& error) {
  Draw();
  int w = 0;
  int h = 0;
  WindowSize(w, h);
  OwnedSurface shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (shot == nullptr || SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                              shot->pixels, shot->pitch) != 0) {
    error = "cannot read the frame back: " + QuoteForLine(SDL_GetError(), kMaxQuotedPathBytes);
    return nullptr;
  }
  return shot;
}

bool Engine::CaptureFrame(const std::filesystem::path& pngFile) {
  std::string error;
  const OwnedSurface shot = ReadFrame(error);
  std::optional<std::string> png;
  if (shot != nullptr) png = EncodePng(shot.get(), error);
  if (png) error = WriteOutputFile(pngFile, *png);
  if (!error.empty()) {
    Log::Write("Capture: cannot write " + QuoteForLine(pngFile.string(), kMaxQuotedPathBytes) +
               ": " + QuoteForLine(error, kMaxQuotedPathBytes));
  }
  return error.empty();
}

}  // namespace kolo::engine
