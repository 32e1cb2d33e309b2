/*
 * Draws the scene in two stages: RenderTargets paints what each active camera sees into that
 * camera's own texture, and BlitTargets then scales those textures onto the window. Sprite
 * renderers and cameras enter and leave the lists as their components are attached and detached.
 * For each camera, Collect culls and sorts the sprites into the shared `_items`, which DrawCamera
 * uses up before the next camera refills it. BlitTargets and ScreenRects rely on an earlier
 * RenderTargets, since they skip cameras that have no texture yet.
 */
#include "engine/renderer_2d.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"

namespace kolo::engine {

void OwnedTexture::Reset(SDL_Texture* texture, int width, int height) {
  // One counter serves all handles, so a serial is not given out twice, even when SDL reuses an
  // address. The texture passed in must not be the one already held, which is destroyed first.
  static std::uint64_t lastSerial = 0;
  if (_texture != nullptr) SDL_DestroyTexture(_texture);
  _texture = texture;
  _width = width;
  _height = height;
  _serial = texture != nullptr ? ++lastSerial : 0;
}

void SpriteRenderer::OnAttached() {
  engine().renderer2d().Add(*this);
}
void SpriteRenderer::OnDetached() {
  engine().renderer2d().Remove(*this);
}
void Camera::OnAttached() {
  engine().renderer2d().Add(*this);
}
void Camera::OnDetached() {
  engine().renderer2d().Remove(*this);
  _target.Reset();
  _scaled.Reset();
  _pixels.clear();
}

Renderer2D::Renderer2D(SDL_Renderer* renderer) : _sdl(renderer) {
  SDL_RendererInfo info;
  // The flags are read only after SDL has filled `info`; with no renderer, or a failed query, this
  // stays false and no view is read back.
  _software = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void Camera::SetTargetSize(int widthPx, int heightPx) {
  // At least 1 a side, because ViewRect and ScreenRect divide by these.
  _targetWidthPx = std::max(1, widthPx);
  _targetHeightPx = std::max(1, heightPx);
}

RectF Camera::ViewRect() const {
  const Vec2 centre = object().position();
  // The height is fixed and the width follows the target's shape: a half height of 5 with a 320 x
  // 160 target gives a half width of 10, so a view of 20 x 10 units.
  const float halfW = _halfHeight * static_cast<float>(_targetWidthPx) / _targetHeightPx;
  return {centre.x - halfW, centre.y - _halfHeight, 2.0f * halfW, 2.0f * _halfHeight};
}

void Camera::ScreenRect(int windowW, int windowH, int& x, int& y, int& w, int& h) const {
  const int vx = static_cast<int>(std::lround(_viewport.x * windowW));
  const int vw = static_cast<int>(std::lround(_viewport.w * windowW));
  const int vh = static_cast<int>(std::lround(_viewport.h * windowH));
  const int vyTop = windowH - static_cast<int>(std::lround((_viewport.y + _viewport.h) * windowH));
  // The largest whole factor that fits, centred in the viewport: a 320 x 180 target in a full 1000
  // x 700 window gets factor 3, so 960 x 540 at (20, 80). A viewport smaller than the target still
  // gets factor 1, and the picture then overhangs it. The viewport's y runs upward and the
  // window's downward, hence `vyTop`.
  const int factor = std::max(1, std::min(vw / _targetWidthPx, vh / _targetHeightPx));
  w = _targetWidthPx * factor;
  h = _targetHeightPx * factor;
  x = vx + (vw - w) / 2;
  y = vyTop + (vh - h) / 2;
}

namespace {

/// Cuts a sprite drawn at (left, bottom, w, h) in world units down to `clip`, and its
/// image rectangle `src` with it (mirrored for a flipped sprite); false when nothing is
/// left. Whole image pixels are cut, so what stays is drawn as crisp as before.
bool ClipToRect(const RectF& clip, bool flipX, bool flipY, float& left, float& bottom, float& w,
                float& h, PixelRect& src) {
  const float x0 = std::max(left, clip.x);
  const float x1 = std::min(left + w, clip.x + clip.w);
  const float y0 = std::max(bottom, clip.y);
  const float y1 = std::min(bottom + h, clip.y + clip.h);
  // Empty sizes must leave here, before the divisions by `w` and `h`.
  if (x1 <= x0 || y1 <= y0 || w <= 0.0f || h <= 0.0f) return false;
  const float perUnitX = static_cast<float>(src.w) / w;
  const float perUnitY = static_cast<float>(src.h) / h;
  // For a sprite 16 pixels and 1 unit wide at left 0, a clip starting at 0.25 cuts 4 pixels; the
  // sprite then starts at 0.25, is 0.75 wide and shows 12 pixels.
  int cutLeft = static_cast<int>(std::lround((x0 - left) * perUnitX));
  int cutRight = static_cast<int>(std::lround((left + w - x1) * perUnitX));
  int cutBottom = static_cast<int>(std::lround((y0 - bottom) * perUnitY));
  int cutTop = static_cast<int>(std::lround((bottom + h - y1) * perUnitY));
  // Rounding can cut every pixel although a sliver of the sprite overlaps the clip.
  if (cutLeft + cutRight >= src.w || cutBottom + cutTop >= src.h) return false;
  // In world units again, from the whole pixels cut.
  left += cutLeft / perUnitX;
  w -= (cutLeft + cutRight) / perUnitX;
  bottom += cutBottom / perUnitY;
  h -= (cutBottom + cutTop) / perUnitY;
  // The cuts were measured on the drawn sides, and a mirrored sprite shows its image's right
  // columns on the left. The swap has to follow the changes to the world rectangle and precede
  // those to `src`.
  if (flipX) std::swap(cutLeft, cutRight);
  if (flipY) std::swap(cutBottom, cutTop);
  // Image rows run downward: the top of the picture is its first row.
  src.x += cutLeft;
  src.w -= cutLeft + cutRight;
  src.y += cutTop;
  src.h -= cutTop + cutBottom;
  return true;
}

}  // namespace

void Renderer2D::Add(SpriteRenderer& renderer) {
  // The slot lets Remove find the entry without a search. The sequence number records the order of
  // registration, which the list itself loses when Remove moves entries.
  renderer._slot = _renderers.size();
  renderer._sequence = _nextSequence++;
  _renderers.push_back(&renderer);
}

void Renderer2D::Remove(SpriteRenderer& renderer) {
  const std::size_t slot = renderer._slot;
  // A renderer that is not in the list, or whose slot is out of date, changes nothing.
  if (slot >= _renderers.size() || _renderers[slot] != &renderer) return;
  // The last entry fills the gap and learns its new slot; drawing order does not suffer, as
  // Collect sorts by order and sequence.
  _renderers[slot] = _renderers.back();
  _renderers[slot]->_slot = slot;
  _renderers.pop_back();
}

void Renderer2D::Add(Camera& camera) {
  _cameras.push_back(&camera);
}

void Renderer2D::Remove(Camera& camera) {
  // Keeps the order of the rest, which decides between cameras of equal depth.
  std::erase(_cameras, &camera);
}

void Renderer2D::Watch(ViewWatcher& watcher) {
  _watchers.push_back(&watcher);
}

void Renderer2D::Unwatch(ViewWatcher& watcher) {
  std::erase(_watchers, &watcher);
}

void Renderer2D::DrawCameras(int windowW, int windowH) {
  RenderTargets();
  BlitTargets(windowW, windowH, nullptr);
}

void Renderer2D::RenderTargets() {
  _lastDrawn = 0;
  _lastVisited = 0;
  // Watchers run before anything is collected, so sprites they spawn can appear in this same
  // frame.
  if (!_watchers.empty()) {
    _views.clear();
    for (const Camera* camera : _cameras) {
      if (camera->isActiveAndEnabled()) _views.push_back(camera->ViewRect());
    }
    // By index: a watcher may spawn objects, and so register renderers, but never watchers.
    for (std::size_t k = 0; k < _watchers.size(); ++k)
      _watchers[k]->WillDraw(_views);
  }
  // Insertion sort: stable like std::stable_sort, without its scratch buffer.
  for (std::size_t i = 1; i < _cameras.size(); ++i) {
    // Strictly less, so equal depths keep their order. The list stays sorted afterwards, and
    // BlitTargets walks it the same way, putting higher depths on top.
    for (std::size_t j = i; j > 0 && _cameras[j]->depth() < _cameras[j - 1]->depth(); --j) {
      std::swap(_cameras[j], _cameras[j - 1]);
    }
  }
  for (Camera* camera : _cameras) {
    if (camera->isActiveAndEnabled()) DrawCamera(*camera);
  }
}

void Renderer2D::BlitTargets(int windowW, int windowH, const SDL_Rect* clip) {
  for (Camera* camera : _cameras) {
    if (!camera->isActiveAndEnabled() || camera->_target.get() == nullptr) continue;
    int x = 0, y = 0, w = 0, h = 0;
    camera->ScreenRect(windowW, windowH, x, y, w, h);
    const SDL_Rect dst{x, y, w, h};
    // The clip only decides which cameras are copied; a camera that touches it is copied whole.
    if (clip != nullptr && !SDL_HasIntersection(&dst, clip)) continue;
    if (BlitWholeFactor(*camera, dst, windowW, windowH, clip)) continue;
    SDL_RenderCopy(_sdl, camera->_target.get(), nullptr, &dst);
  }
}

void Renderer2D::ScreenRects(int windowW, int windowH, std::vector<SDL_Rect>& rects) const {
  rects.clear();
  for (const Camera* camera : _cameras) {
    // The same test as in BlitTargets, so the rectangles are those of the cameras it would draw.
    if (!camera->isActiveAndEnabled() || camera->_target.get() == nullptr) continue;
    int x = 0, y = 0, w = 0, h = 0;
    camera->ScreenRect(windowW, windowH, x, y, w, h);
    rects.push_back({x, y, w, h});
  }
}

void Renderer2D::Collect(const Camera& camera) {
  const RectF view = camera.ViewRect();
  // Pixels per unit, 18 for 180 pixels over 10 units. It holds for x as well, because ViewRect
  // derives the width from the target's proportions.
  const float ppu = camera.targetHeightPx() / view.h;
  const float viewTop = view.y + view.h;
  _items.clear();
  _lastVisited += _renderers.size();
  for (const SpriteRenderer* r : _renderers) {
    if (!r->_sprite || r->_color.a <= 0.0f || !r->isActiveAndEnabled()) continue;
    const SceneObject& object = r->object();
    const SceneObject::Affine& m = object.World();
    Vec2 scale{m.a, m.d};
    float rotation = 0.0f;
    // Without the off-diagonal terms the matrix only scales and moves, so `a` and `d` are the
    // signed scales; otherwise scale and rotation are asked of the object.
    if (m.b != 0.0f || m.c != 0.0f) {
      scale = object.worldScale();
      rotation = object.worldRotation();
    }
    const Sprite& sprite = *r->_sprite;
    const Vec2 size = sprite.sizeUnits();
    float w = size.x * std::abs(scale.x);
    float h = size.y * std::abs(scale.y);
    // A negative scale mirrors the sprite about its pivot: pivot 0.25 becomes 0.75, so a sprite 2
    // units wide at x 10 starts at 8.5.
    const float pivotX = scale.x < 0.0f ? 1.0f - sprite.pivot.x : sprite.pivot.x;
    const float pivotY = scale.y < 0.0f ? 1.0f - sprite.pivot.y : sprite.pivot.y;
    float left = m.tx - pivotX * w;
    float bottom = m.ty - pivotY * h;
    PixelRect src = sprite.rect;
    // Only unturned sprites are clipped, since ClipToRect works on upright edges. It shrinks the
    // box and `src` together, so it must run before the bounds and pixel edges are taken.
    if (r->_clip && rotation == 0.0f &&
        !ClipToRect(*r->_clip, scale.x < 0.0f, scale.y < 0.0f, left, bottom, w, h, src)) {
      continue;
    }
    // Used for culling alone; the item keeps the unturned box, which SDL rotates when drawing.
    RectF bounds{left, bottom, w, h};
    if (rotation != 0.0f) {
      const float reach = std::hypot(w, h);  // any turn stays within this of the pivot
      bounds = {m.tx - reach, m.ty - reach, 2 * reach, 2 * reach};
    }
    if (!view.Overlaps(bounds)) continue;
    // Edges rounded separately, so neighbouring tiles meet without gaps.
    const int x0 = static_cast<int>(std::lround((left - view.x) * ppu));
    // At 18 pixels a unit, tiles 0.7 wide have edges at 0, 12.6 and 25.2, rounded to 0, 13 and 25:
    // widths of 13 and 12 that share the edge at 13.
    const int x1 = static_cast<int>(std::lround((left + w - view.x) * ppu));
    const int y0 = static_cast<int>(std::lround((viewTop - (bottom + h)) * ppu));
    const int y1 = static_cast<int>(std::lround((viewTop - bottom) * ppu));
    _items.push_back({r->_order, r->_sequence, r, x0, y0, x1 - x0, y1 - y0, src.x, src.y, src.w,
                      src.h, rotation, scale.x < 0.0f, scale.y < 0.0f});
  }
  // Sequence numbers differ, so the result is fully determined although std::sort is not stable. A
  // renderer attached again gets a new number and draws over others of its order.
  std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
}

void Renderer2D::DrawCamera(Camera& camera) {
  const int tw = camera.targetWidthPx();
  const int th = camera.targetHeightPx();
  if (camera._target.get() == nullptr || camera._target.width() != tw ||
      camera._target.height() != th) {
    SDL_Texture* target =
        SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    // The camera then draws nothing this time and keeps the texture and pixels it had.
    if (target == nullptr) return;
    camera._target.Reset(target, tw, th);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(_sdl);
  SDL_SetRenderTarget(_sdl, camera._target.get());
  const Color bg = camera.backgroundColor();
  SDL_SetRenderDrawColor(_sdl, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
  SDL_RenderClear(_sdl);
  Collect(camera);
  for (const Item& item : _items) {
    const Sprite& sprite = *item.renderer->_sprite;
    SDL_Texture* texture = sprite.texture->sdl;
    const Color tint = item.renderer->_color;
    // Colour and alpha belong to the texture, which sprites may share, so they are set before each
    // copy, for white sprites too.
    SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
    const SDL_Rect src{item.srcX, item.srcY, item.srcW, item.srcH};
    const SDL_Rect dst{item.x, item.y, item.w, item.h};
    if (item.rotation == 0.0f && !item.flipX && !item.flipY) {
      SDL_RenderCopy(_sdl, texture, &src, &dst);
    } else {
      const int flip =
          (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
      const float pivotX = item.flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
      const float pivotY = item.flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y;
      // Measured from the top-left of `dst`, while the pivot counts from the bottom: pivot (0.5,
      // 0.25) in a 32 x 16 box gives (16, 12).
      const SDL_Point centre{static_cast<int>(std::lround(pivotX * item.w)),
                             static_cast<int>(std::lround((1.0f - pivotY) * item.h))};
      // SDL turns clockwise on screen; scene rotation is counter-clockwise.
      SDL_RenderCopyEx(_sdl, texture, &src, &dst, -item.rotation, &centre,
                       static_cast<SDL_RendererFlip>(flip));
    }
  }
  _lastDrawn += _items.size();
  // A software renderer's scaled copy costs about 9 instructions a window pixel, most of
  // a frame; the view's own pixels, read here while it is the target, scale by a whole
  // factor at a fraction of that (BlitWholeFactor). Only an opaque view: its copy then
  // covers what lies under it, as SDL's own copy of it does.
  camera._pixels.clear();
  if (_software && ToByte(bg.a) == 255) {
    camera._pixels.resize(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th));
    if (SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, camera._pixels.data(),
                             tw * 4) != 0) {
      // An empty buffer tells BlitWholeFactor to leave this view to SDL's copy.
      camera._pixels.clear();
    }
  }
  SDL_SetRenderTarget(_sdl, previous);
}

bool Renderer2D::BlitWholeFactor(Camera& camera, const SDL_Rect& dst, int windowW, int windowH,
                                 const SDL_Rect* clip) {
  const int tw = camera._target.width();
  const int th = camera._target.height();
  if (!_scaleItself || camera._pixels.empty() ||
      camera._pixels.size() != static_cast<std::size_t>(tw) * static_cast<std::size_t>(th)) {
    return false;
  }
  // The division drops any remainder, which the products below detect. If the camera's size was
  // changed to 320 after a 300-wide texture was drawn, a `dst` of 960 gives factor 3, but 900 is
  // not 960, so SDL scales it.
  const int factor = dst.w / tw;
  // SDL's nearest-neighbour stretch takes target pixel x / factor for window pixel x (its
  // 16.16 steps are exact for these sizes); a copy it clips, or one past the window's
  // edge, it scales another way: those stay SDL's.
  if (factor < 2 || dst.w != tw * factor || dst.h != th * factor || tw > 4096 || dst.x < 0 ||
      dst.y < 0 || dst.x + dst.w > windowW || dst.y + dst.h > windowH) {
    return false;
  }
  if (clip != nullptr) {
    // A clip that covers only part of `dst` is refused, as the whole view is copied here.
    SDL_Rect inside;
    if (!SDL_IntersectRect(&dst, clip, &inside) || inside.w != dst.w || inside.h != dst.h)
      return false;
  }
  if (camera._scaled.get() == nullptr || camera._scaled.width() != dst.w ||
      camera._scaled.height() != dst.h) {
    SDL_Texture* made = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, dst.w, dst.h);
    if (made == nullptr) return false;
    // Pixels replace what lies beneath; only opaque views get this far.
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
    camera._scaled.Reset(made, dst.w, dst.h);
  }
  void* pixels = nullptr;
  int pitch = 0;
  // A locked streaming texture need not hold its old pixels, so the loops below write every one:
  // `th` rows times `factor` fill the full height.
  if (SDL_LockTexture(camera._scaled.get(), nullptr, &pixels, &pitch) != 0) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(dst.w) * 4;
  for (int y = 0; y < th; ++y) {
    const std::uint32_t* from = camera._pixels.data() + static_cast<std::size_t>(y) * tw;
    // Rows are addressed by `pitch`, which may be larger than `rowBytes`. With factor 3, source
    // row 2 is widened into row 6 and then copied to rows 7 and 8.
    auto* first = static_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(y) *
                                                           static_cast<std::size_t>(factor) *
                                                           static_cast<std::size_t>(pitch);
    auto* row = reinterpret_cast<std::uint32_t*>(first);
    for (int x = 0; x < tw; ++x) {
      const std::uint32_t pixel = from[x];
      for (int k = 0; k < factor; ++k)
        *row++ = pixel;
    }
    for (int k = 1; k < factor; ++k)
      std::memcpy(first + static_cast<std::size_t>(k) * static_cast<std::size_t>(pitch), first,
                  rowBytes);
  }
  // The written pixels reach the texture only on unlocking, so this comes before the copy.
  SDL_UnlockTexture(camera._scaled.get());
  SDL_RenderCopy(_sdl, camera._scaled.get(), nullptr, &dst);
  return true;
}

}  // namespace kolo::engine
