#include "engine/engine.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/audio.hpp"
#include "engine/font_library.hpp"
#include "engine/keyboard.hpp"
#include "engine/log.hpp"
#include "engine/math_types.hpp"
#include "engine/renderer_2d.hpp"
#include "engine/resources.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/tweens.hpp"
#include "engine/ui_system.hpp"

namespace kolo::engine {

namespace {

std::runtime_error SdlFailure(const char* what) {
  return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  const Uint32 systems = config_.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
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
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    throw;
  }
  audio_ = std::make_unique<Audio>(config_.audio);
  fonts_ = std::make_unique<FontLibrary>(config_.font);
  resources_ = std::make_unique<Resources>(renderer_, *audio_, config_.assetsRoot);
  keyboard_ = std::make_unique<Keyboard>();
  routines_ = std::make_unique<RoutineScheduler>();
  renderer2d_ = std::make_unique<Renderer2D>(renderer_);
  scene_ = std::make_unique<Scene>(*this);
  tweens_ = std::make_unique<Tweens>(*scene_);
  ui_ = std::make_unique<UiSystem>(renderer_, *fonts_, *scene_);
}

void Engine::OpenDisplay() {
  const int w = std::max(1, config_.windowWidthPx);
  const int h = std::max(1, config_.windowHeightPx);
  if (config_.headless) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) throw SdlFailure("SDL_CreateRGBSurfaceWithFormat");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) throw SdlFailure("SDL_CreateSoftwareRenderer");
    return;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, flags);
  if (window_ == nullptr) throw SdlFailure("SDL_CreateWindow");
  if (!config_.softwareRenderer) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  }
  // No accelerated renderer (a bare X server, say): the software one always works.
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) throw SdlFailure("SDL_CreateRenderer");
}

Engine::~Engine() {
  // Emptied before it goes, so that OnDestroy callbacks can still reach the scene.
  scene_->DestroyAll();
  scene_.reset();
  ui_.reset();
  tweens_.reset();
  renderer2d_.reset();
  routines_.reset();
  resources_.reset();
  fonts_.reset();
  audio_.reset();
  keyboard_.reset();
  SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

void Engine::WindowSize(int& widthPx, int& heightPx) const {
  if (SDL_GetRendererOutputSize(renderer_, &widthPx, &heightPx) != 0) {
    widthPx = config_.windowWidthPx;
    heightPx = config_.windowHeightPx;
  }
}

void Engine::Quit() {
  quit_ = true;
  if (quitRaised_) return;
  quitRaised_ = true;
  scene_->RaiseApplicationQuit();
}

void Engine::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    keyboard_->ReleaseAll();
    ui_->PointerCancelAll();
  }
  scene_->RaiseApplicationPause(paused);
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
      keyboard_->KeyDown(event.key.keysym.scancode, event.key.repeat != 0);
      break;
    case SDL_KEYUP:
      keyboard_->KeyUp(event.key.keysym.scancode);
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
      HandlePointerEvent(event);
      break;
  }
}

void Engine::HandleWindowEvent(std::uint8_t what) {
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
  // Each reads only the union member of its own event type.
  auto finger = [&] { return Vec2{event.tfinger.x * w, event.tfinger.y * h}; };
  auto leftMouse = [&] {
    return event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT;
  };
  auto button = [&] {
    return Vec2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (leftMouse()) ui_->PointerDown(kMouse, button());
      break;
    case SDL_MOUSEBUTTONUP:
      if (leftMouse()) ui_->PointerUp(kMouse, button());
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        ui_->PointerMove(kMouse,
                         {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
      }
      break;
    case SDL_FINGERDOWN:
      ui_->PointerDown(event.tfinger.fingerId, finger());
      break;
    case SDL_FINGERMOTION:
      ui_->PointerMove(event.tfinger.fingerId, finger());
      break;
    case SDL_FINGERUP:
      ui_->PointerUp(event.tfinger.fingerId, finger());
      break;
    default:
      break;
  }
}

void Engine::Draw() {
  int w = 0;
  int h = 0;
  WindowSize(w, h);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  renderer2d_->DrawCameras(w, h);
  ui_->Layout(w, h);
  ui_->Draw();
}

void Engine::RunFrame(float frameSeconds) {
  frameSeconds_ = std::clamp(frameSeconds, 0.0f, kMaxFrameSeconds);
  ++frame_;
  time_ += frameSeconds_;
  routines_->SetClock(time_, frame_);
  int w = 0;
  int h = 0;
  WindowSize(w, h);
  keyboard_->BeginFrame();
  // Pointer events are hit-tested against the layout as it stands at the frame start.
  ui_->Layout(w, h);
  PollEvents();
  scene_->RunStarts();
  scene_->RunUpdates(frameSeconds_);
  routines_->Tick();
  tweens_->Tick(frameSeconds_);
  scene_->RunLateUpdates(frameSeconds_);
  scene_->FlushDestroyed();
  const bool minimised =
      window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
  if (!minimised) {
    Draw();
    SDL_RenderPresent(renderer_);
  }
}

float Engine::MeasureFrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  float seconds = targetFrameRate_ > 0 ? 1.0f / targetFrameRate_ : 1.0f / 60.0f;
  if (lastFrameCounter_ != 0) {
    seconds = static_cast<float>(static_cast<double>(now - lastFrameCounter_) /
                                 static_cast<double>(SDL_GetPerformanceFrequency()));
  }
  lastFrameCounter_ = now;
  return seconds;
}

void Engine::WaitForNextFrame() {
  if (targetFrameRate_ <= 0 || lastFrameCounter_ == 0) return;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double due = static_cast<double>(lastFrameCounter_) + frequency / targetFrameRate_;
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
  for (int i = 0; i < count && !quit_; ++i) {
    if (config_.headless) {
      RunFrame(config_.fixedFrameSeconds);
    } else {
      WaitForNextFrame();
      RunFrame(MeasureFrameSeconds());
    }
  }
}

void Engine::Run() {
  while (!quit_)
    RunFrames(1);
}

bool Engine::CaptureFrame(const std::filesystem::path& pngFile) {
  Draw();
  int w = 0;
  int h = 0;
  WindowSize(w, h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = shot != nullptr &&
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                 shot->pitch) == 0 &&
            IMG_SavePNG(shot, pngFile.c_str()) == 0;
  if (!ok) Log::Write("Capture: cannot write " + pngFile.string() + ": " + SDL_GetError());
  if (shot != nullptr) SDL_FreeSurface(shot);
  return ok;
}

}  // namespace kolo::engine
