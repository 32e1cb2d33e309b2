#include "engine/renderer_2d.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"

namespace kolo::engine {

void OwnedTexture::Reset(SDL_Texture* texture, int width, int height) {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = texture;
  width_ = width;
  height_ = height;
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
  target_.Reset();
}

void Camera::SetTargetSize(int widthPx, int heightPx) {
  targetWidthPx_ = std::max(1, widthPx);
  targetHeightPx_ = std::max(1, heightPx);
}

RectF Camera::ViewRect() const {
  const Vec2 centre = object().position();
  const float halfW = halfHeight_ * static_cast<float>(targetWidthPx_) / targetHeightPx_;
  return {centre.x - halfW, centre.y - halfHeight_, 2.0f * halfW, 2.0f * halfHeight_};
}

void Camera::ScreenRect(int windowW, int windowH, int& x, int& y, int& w, int& h) const {
  const int vx = static_cast<int>(std::lround(viewport_.x * windowW));
  const int vw = static_cast<int>(std::lround(viewport_.w * windowW));
  const int vh = static_cast<int>(std::lround(viewport_.h * windowH));
  const int vyTop = windowH - static_cast<int>(std::lround((viewport_.y + viewport_.h) * windowH));
  const int factor = std::max(1, std::min(vw / targetWidthPx_, vh / targetHeightPx_));
  w = targetWidthPx_ * factor;
  h = targetHeightPx_ * factor;
  x = vx + (vw - w) / 2;
  y = vyTop + (vh - h) / 2;
}

void Renderer2D::Add(SpriteRenderer& renderer) {
  renderer.slot_ = renderers_.size();
  renderer.sequence_ = nextSequence_++;
  renderers_.push_back(&renderer);
}

void Renderer2D::Remove(SpriteRenderer& renderer) {
  const std::size_t slot = renderer.slot_;
  if (slot >= renderers_.size() || renderers_[slot] != &renderer) return;
  renderers_[slot] = renderers_.back();
  renderers_[slot]->slot_ = slot;
  renderers_.pop_back();
}

void Renderer2D::Add(Camera& camera) {
  cameras_.push_back(&camera);
}

void Renderer2D::Remove(Camera& camera) {
  std::erase(cameras_, &camera);
}

void Renderer2D::DrawCameras(int windowW, int windowH) {
  lastDrawn_ = 0;
  // Insertion sort: stable like std::stable_sort, without its scratch buffer.
  for (std::size_t i = 1; i < cameras_.size(); ++i) {
    for (std::size_t j = i; j > 0 && cameras_[j]->depth() < cameras_[j - 1]->depth(); --j) {
      std::swap(cameras_[j], cameras_[j - 1]);
    }
  }
  for (Camera* camera : cameras_) {
    if (camera->isActiveAndEnabled()) DrawCamera(*camera, windowW, windowH);
  }
}

void Renderer2D::Collect(const Camera& camera) {
  const RectF view = camera.ViewRect();
  const float ppu = camera.targetHeightPx() / view.h;
  const float viewTop = view.y + view.h;
  items_.clear();
  for (const SpriteRenderer* r : renderers_) {
    if (!r->sprite_ || r->color_.a <= 0.0f || !r->isActiveAndEnabled()) continue;
    const SceneObject& object = r->object();
    const SceneObject::Affine& m = object.World();
    Vec2 scale{m.a, m.d};
    float rotation = 0.0f;
    if (m.b != 0.0f || m.c != 0.0f) {
      scale = object.worldScale();
      rotation = object.worldRotation();
    }
    const Sprite& sprite = *r->sprite_;
    const Vec2 size = sprite.sizeUnits();
    const float w = size.x * std::abs(scale.x);
    const float h = size.y * std::abs(scale.y);
    const float pivotX = scale.x < 0.0f ? 1.0f - sprite.pivot.x : sprite.pivot.x;
    const float pivotY = scale.y < 0.0f ? 1.0f - sprite.pivot.y : sprite.pivot.y;
    const float left = m.tx - pivotX * w;
    const float bottom = m.ty - pivotY * h;
    RectF bounds{left, bottom, w, h};
    if (rotation != 0.0f) {
      const float reach = std::hypot(w, h);  // any turn stays within this of the pivot
      bounds = {m.tx - reach, m.ty - reach, 2 * reach, 2 * reach};
    }
    if (!view.Overlaps(bounds)) continue;
    // Edges rounded separately, so neighbouring tiles meet without gaps.
    const int x0 = static_cast<int>(std::lround((left - view.x) * ppu));
    const int x1 = static_cast<int>(std::lround((left + w - view.x) * ppu));
    const int y0 = static_cast<int>(std::lround((viewTop - (bottom + h)) * ppu));
    const int y1 = static_cast<int>(std::lround((viewTop - bottom) * ppu));
    items_.push_back({r->order_, r->sequence_, r, x0, y0, x1 - x0, y1 - y0, rotation,
                      scale.x < 0.0f, scale.y < 0.0f});
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
}

void Renderer2D::DrawCamera(Camera& camera, int windowW, int windowH) {
  const int tw = camera.targetWidthPx();
  const int th = camera.targetHeightPx();
  if (camera.target_.get() == nullptr || camera.target_.width() != tw ||
      camera.target_.height() != th) {
    SDL_Texture* target =
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (target == nullptr) return;
    camera.target_.Reset(target, tw, th);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
  SDL_SetRenderTarget(sdl_, camera.target_.get());
  const Color bg = camera.backgroundColor();
  SDL_SetRenderDrawColor(sdl_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
  SDL_RenderClear(sdl_);
  Collect(camera);
  for (const Item& item : items_) {
    const Sprite& sprite = *item.renderer->sprite_;
    SDL_Texture* texture = sprite.texture->sdl;
    const Color tint = item.renderer->color_;
    SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
    const SDL_Rect src{sprite.rect.x, sprite.rect.y, sprite.rect.w, sprite.rect.h};
    const SDL_Rect dst{item.x, item.y, item.w, item.h};
    if (item.rotation == 0.0f && !item.flipX && !item.flipY) {
      SDL_RenderCopy(sdl_, texture, &src, &dst);
    } else {
      const int flip =
          (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
      const float pivotX = item.flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
      const float pivotY = item.flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y;
      const SDL_Point centre{static_cast<int>(std::lround(pivotX * item.w)),
                             static_cast<int>(std::lround((1.0f - pivotY) * item.h))};
      // SDL turns clockwise on screen; scene rotation is counter-clockwise.
      SDL_RenderCopyEx(sdl_, texture, &src, &dst, -item.rotation, &centre,
                       static_cast<SDL_RendererFlip>(flip));
    }
  }
  lastDrawn_ += items_.size();
  SDL_SetRenderTarget(sdl_, previous);
  int x = 0, y = 0, w = 0, h = 0;
  camera.ScreenRect(windowW, windowH, x, y, w, h);
  const SDL_Rect dst{x, y, w, h};
  SDL_RenderCopy(sdl_, camera.target_.get(), nullptr, &dst);
}

}  // namespace kolo::engine
