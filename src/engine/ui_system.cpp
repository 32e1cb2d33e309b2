/*
 * Turns the canvases' object trees into a flat list of elements, then into drawing steps, and
 * routes pointer events through that same list. Layout fills _elements depth first, Prepare
 * converts them into _ops, and the Draw overloads replay those in order; HitTest walks _elements
 * backwards, so it answers for the latest layout. Element rectangles have y growing upward, while
 * drawing steps and pointer input have y growing downward, and _windowH, stored by Layout,
 * converts between them.
 */
#include "engine/ui_system.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/button.hpp"
#include "engine/engine.hpp"
#include "engine/font_library.hpp"
#include "engine/image.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/text.hpp"

namespace kolo::engine {

// The anchors pick a box inside the parent, and the size is added to that box. The element's own
// _scale affects its size but not its offset, so it grows around its pivot. Example: in an 800 x
// 600 parent with anchors and pivot at 0.5, size 100 x 40, offset (10, 0), scale 2 and _scale 1,
// the box is empty, the pivot lands at (420, 300) and the result is {320, 260, 200, 80}.
RectF RectTransform::Resolve(const RectF& parent, float scale) const {
  const float boxX0 = parent.x + _anchorMin.x * parent.w;
  const float boxY0 = parent.y + _anchorMin.y * parent.h;
  const float boxW = (_anchorMax.x - _anchorMin.x) * parent.w;
  const float boxH = (_anchorMax.y - _anchorMin.y) * parent.h;
  const float w = boxW + _sizeDelta.x * scale * _scale;
  const float h = boxH + _sizeDelta.y * scale * _scale;
  const float pivotX = boxX0 + _pivot.x * boxW + _anchoredPosition.x * scale;
  const float pivotY = boxY0 + _pivot.y * boxH + _anchoredPosition.y * scale;
  return {pivotX - _pivot.x * w, pivotY - _pivot.y * h, w, h};
}

void Canvas::OnAttached() {
  engine().ui().Add(*this);
}
void Canvas::OnDetached() {
  engine().ui().Remove(*this);
}

// Layout follows the stored raw pointers, so a canvas must be taken out before it goes away.
void UiSystem::Remove(Canvas& canvas) {
  std::erase(_canvases, &canvas);
}

void UiSystem::Layout(int windowW, int windowH) {
  _windowH = windowH;
  _elements.clear();
  // Insertion sort: stable like std::stable_sort, without its scratch buffer.
  for (std::size_t i = 1; i < _canvases.size(); ++i) {
    // The strict comparison keeps canvases of equal order as they were. The sorted order stays in
    // _canvases, so a later frame with unchanged orders needs one comparison per canvas.
    for (std::size_t j = i; j > 0 && _canvases[j]->sortOrder() < _canvases[j - 1]->sortOrder();
         --j) {
      std::swap(_canvases[j], _canvases[j - 1]);
    }
  }
  const RectF window{0.0f, 0.0f, static_cast<float>(windowW), static_cast<float>(windowH)};
  for (Canvas* canvas : _canvases) {
    if (!canvas->isActiveAndEnabled()) continue;
    // The canvas's own object gets no element; its children are laid out against the whole window.
    for (SceneObject* child : canvas->object().children()) {
      LayoutTree(*child, window, canvas->scaleFactor());
    }
  }
}

void UiSystem::LayoutTree(SceneObject& object, const RectF& parentRect, float scale) {
  // An inactive object cuts off its whole subtree, which is then neither drawn nor hit.
  if (!object.activeInHierarchy()) return;
  // An object without a RectTransform adds no element and hands its parent's rectangle and scale
  // on unchanged.
  RectF rect = parentRect;
  if (auto* layout = object.GetComponent<RectTransform>()) {
    rect = layout->Resolve(parentRect, scale);
    // Must follow Resolve, which already applies the element's own scale to its size; multiplying
    // earlier would apply it twice. The product reaches the text size and the children.
    scale *= layout->scale();
    layout->_screenRect = rect;
    auto* image = object.GetComponent<Image>();
    auto* text = object.GetComponent<Text>();
    const auto* button = object.GetComponent<Button>();
    const bool catches = (image != nullptr && image->enabled() && image->raycastTarget()) ||
                         (text != nullptr && text->enabled() && text->raycastTarget()) ||
                         (button != nullptr && button->enabled());
    // Added before the children, so that they are drawn over it and hit before it.
    _elements.push_back({&object, rect, scale, catches, image, text});
  }
  for (SceneObject* child : object.children())
    LayoutTree(*child, rect, scale);
}

bool UiDrawOp::ShowsIn(const SDL_Rect& clip) const {
  // Fills and texts carry no table of shown pixels, so they count as showing.
  if (texture == nullptr || image == nullptr) return true;
  SDL_Rect part;
  // Past this test dst is not empty, so the divisions below never divide by zero.
  if (!SDL_IntersectRect(&clip, &dst, &part)) return false;
  // The source pixels under the part: a destination pixel shows the source pixel at some
  // point of its own square taken back into the source (nearest neighbour samples one
  // such point, wherever in the square a renderer takes it), so these are all it can show.
  const auto down = [](int at, int from, int srcFrom, int srcSize, int dstSize) {
    return srcFrom + static_cast<int>((static_cast<long long>(at - from) * srcSize) / dstSize);
  };
  const auto up = [](int at, int from, int srcFrom, int srcSize, int dstSize) {
    const long long scaled = static_cast<long long>(at - from) * srcSize;
    return srcFrom + static_cast<int>((scaled + dstSize - 1) / dstSize);
  };
  const int u0 = down(part.x, dst.x, src.x, src.w, dst.w);
  const int v0 = down(part.y, dst.y, src.y, src.h, dst.h);
  const int u1 = up(part.x + part.w, dst.x, src.x, src.w, dst.w);
  const int v1 = up(part.y + part.h, dst.y, src.y, src.h, dst.h);
  return image->AnyShown(u0, v0, u1 - u0, v1 - v0);
}

void UiSystem::Prepare() {
  _ops.clear();
  for (const Element& element : _elements)
    PrepareElement(element);
}

void UiSystem::Draw() {
  for (const UiDrawOp& op : _ops)
    DrawOp(op);
}

void UiSystem::Draw(const SDL_Rect& clip) {
  for (const UiDrawOp& op : _ops) {
    // The intersection test is needed for fills and texts, for which ShowsIn returns true without
    // looking at the clip.
    if (!SDL_HasIntersection(&op.dst, &clip) || !op.ShowsIn(clip)) continue;
    DrawOp(op);
  }
}

void UiSystem::DrawOp(const UiDrawOp& op) {
  if (op.texture == nullptr) {
    SDL_SetRenderDrawBlendMode(_sdl, op.blendFill ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, op.r, op.g, op.b, op.a);
    SDL_RenderFillRect(_sdl, &op.dst);
    return;
  }
  // The tint is state of the texture, which several steps may share, so it is set before each
  // copy.
  SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
  SDL_SetTextureAlphaMod(op.texture, op.a);
  SDL_RenderCopy(_sdl, op.texture, &op.src, &op.dst);
}

void UiSystem::PrepareElement(const Element& element) {
  const RectF& r = element.rect;
  // Both edges are rounded, rather than an edge and a width, so neighbours meet without a gap. An
  // element at 10.4 of width 10.4 covers 10 to 21, and one starting at 20.8 begins at 21.
  const int x0 = static_cast<int>(std::lround(r.x));
  const int x1 = static_cast<int>(std::lround(r.x + r.w));
  const int yTop = _windowH - static_cast<int>(std::lround(r.y + r.h));
  const int yBottom = _windowH - static_cast<int>(std::lround(r.y));
  if (const Image* image = element.image; image != nullptr && image->enabled()) {
    const Color c = image->color();
    // A partial fill keeps the left part, and the source is cut by the same share below, so the
    // picture is cropped rather than squeezed.
    const int fillW = static_cast<int>(std::lround((x1 - x0) * image->fillAmount()));
    if (fillW > 0 && c.a > 0.0f) {
      UiDrawOp op;
      op.dst = SDL_Rect{x0, yTop, fillW, yBottom - yTop};
      op.r = ToByte(c.r);
      op.g = ToByte(c.g);
      op.b = ToByte(c.b);
      op.a = ToByte(c.a);
      if (image->sprite() && image->sprite()->texture != nullptr) {
        const Sprite& sprite = *image->sprite();
        op.texture = sprite.texture->sdl;
        op.image = sprite.texture;
        const int srcW = static_cast<int>(std::lround(sprite.rect.w * image->fillAmount()));
        // A small share can round the source to nothing while the destination still has pixels:
        // 0.05 of 8 source pixels is 0, but 0.05 of 100 is 5. One column is then kept.
        op.src = SDL_Rect{sprite.rect.x, sprite.rect.y, std::max(srcW, 1), sprite.rect.h};
      } else {
        op.blendFill = c.a < 1.0f;
      }
      _ops.push_back(op);
    }
  }
  // Comes after the image's step, so an element's text lies over its own image.
  PrepareText(element.text, r, element.scale);
}

void UiSystem::PrepareText(Text* text, const RectF& r, float scale) {
  if (text == nullptr || !text->enabled() || text->_text.empty()) return;
  const int sizePx = std::max(1, static_cast<int>(std::lround(text->_fontSizePx * scale)));
  // Width 0 breaks at '\n' only.
  const int wrapPx = text->_wrap ? std::max(1, static_cast<int>(std::lround(r.w))) : 0;
  // A failed rendering leaves no texture, so it is tried again at the next Prepare.
  if (text->_rendered.get() == nullptr || text->_renderedText != text->_text ||
      text->_renderedSizePx != sizePx || text->_renderedWrapPx != wrapPx) {
    RenderText(*text, sizePx, wrapPx);
  }
  SDL_Texture* texture = text->_rendered.get();
  if (texture == nullptr) return;
  const int w = text->_rendered.width();
  const int h = text->_rendered.height();
  // The texture is copied at its own size, so only the spare room is shared out: 60 pixels in a
  // width of 100 start at 20 when centred and at 40 when right-aligned. A text larger than its
  // rectangle makes this negative and sticks out.
  float x = r.x;
  if (text->_align == Text::Align::Center) x = r.x + (r.w - w) * 0.5f;
  if (text->_align == Text::Align::Right) x = r.x + r.w - w;
  const float yTop = _windowH - (r.y + r.h) + (r.h - h) * 0.5f;
  const Color c = text->_color;
  UiDrawOp op;
  op.texture = texture;
  op.serial = text->_rendered.serial();
  op.src = SDL_Rect{0, 0, w, h};
  op.dst = SDL_Rect{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(yTop)), w, h};
  op.r = ToByte(c.r);
  op.g = ToByte(c.g);
  op.b = ToByte(c.b);
  op.a = ToByte(c.a);
  _ops.push_back(op);
}

void UiSystem::RenderText(Text& text, int sizePx, int wrapPx) {
  text._rendered.Reset();
  text._renderedText = text._text;
  text._renderedSizePx = sizePx;
  text._renderedWrapPx = wrapPx;
  TTF_Font* font = _fonts->Get(sizePx);
  if (font == nullptr) return;
  const int align = text._align == Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                    : text._align == Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_CENTER;
  // Alignment is state of the font, so it is set before each rendering. It places the lines within
  // the texture; PrepareText places the texture within the rectangle.
  TTF_SetFontWrappedAlign(font, align);
  // Rendered white once; the colour is a tint, so colour changes cost nothing.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text._text.c_str(),
                                                        SDL_Color{255, 255, 255, 255}, wrapPx);
  if (surface == nullptr) return;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(_sdl, surface);
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // The size is read from the surface, so the surface is freed only afterwards.
  text._rendered.Reset(texture, surface->w, surface->h);
  SDL_FreeSurface(surface);
}

Button* UiSystem::HitTest(Vec2 windowPx) const {
  const Vec2 p{windowPx.x, _windowH - windowPx.y};
  // Last drawn comes first, and the first catching element under the point decides; nothing
  // beneath it is considered.
  for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
    if (!it->catchesPointer || !it->rect.Contains(p)) continue;
    // An image or text inside a button leads to that button. A disabled button is passed over in
    // favour of an enabled one further up.
    for (SceneObject* up = it->object; up != nullptr; up = up->parent()) {
      if (auto* button = up->GetComponent<Button>(); button != nullptr && button->enabled()) {
        return button;
      }
    }
    return nullptr;  // caught by an element without a button
  }
  return nullptr;
}

Button* UiSystem::ButtonOf(std::uint64_t objectId) const {
  if (objectId == 0) return nullptr;
  SceneObject* object = _scene->FindById(objectId);
  return object != nullptr ? object->GetComponent<Button>() : nullptr;
}

UiSystem::Pointer* UiSystem::FindPointer(std::int64_t id) {
  for (Pointer& pointer : _pointers) {
    if (pointer.id == id) return &pointer;
  }
  return nullptr;
}

void UiSystem::MoveOver(Pointer& pointer, Button* target) {
  const std::uint64_t targetId = target != nullptr ? target->object().id() : 0;
  if (targetId == pointer.hoveredId) return;
  Button* previous = ButtonOf(pointer.hoveredId);
  // Stored before the handlers run, and the record is not touched after them, since a handler may
  // change the list of pointers. Exit is raised before enter.
  pointer.hoveredId = targetId;
  if (previous != nullptr) previous->onPointerExit.Raise();
  if (target != nullptr) target->onPointerEnter.Raise();
}

void UiSystem::PointerDown(std::int64_t pointerId, Vec2 windowPx) {
  Pointer* pointer = FindPointer(pointerId);
  // A repeated press with a known id reuses its record, so an id has at most one.
  if (pointer == nullptr) {
    _pointers.push_back({pointerId, 0, 0});
    pointer = &_pointers.back();
  }
  Button* target = HitTest(windowPx);
  // Stays fixed until the next press, while hoveredId follows the pointer. PointerUp compares
  // against it.
  pointer->pressedId = target != nullptr ? target->object().id() : 0;
  MoveOver(*pointer, target);
}

void UiSystem::PointerMove(std::int64_t pointerId, Vec2 windowPx) {
  Pointer* pointer = FindPointer(pointerId);
  if (pointer == nullptr) return;  // moves without a press do not hover
  MoveOver(*pointer, HitTest(windowPx));
}

void UiSystem::PointerUp(std::int64_t pointerId, Vec2 windowPx) {
  Pointer* pointer = FindPointer(pointerId);
  if (pointer == nullptr) return;
  Button* target = HitTest(windowPx);
  // Click before exit, the order a pointer lifting off a button reports them.
  if (target != nullptr && target->object().id() == pointer->pressedId) target->Click();
  // A click handler may have removed the record, so it is looked up again instead of using the old
  // pointer.
  if ((pointer = FindPointer(pointerId)) != nullptr) MoveOver(*pointer, nullptr);
  std::erase_if(_pointers, [&](const Pointer& p) { return p.id == pointerId; });
}

void UiSystem::PointerCancelAll() {
  for (Pointer& pointer : _pointers)
    MoveOver(pointer, nullptr);
  // The pressed ids go too, so a later PointerUp for one of these pointers finds no record and
  // clicks nothing.
  _pointers.clear();
}

}  // namespace kolo::engine
