#include "engine/frame_region.hpp"

#include <algorithm>

namespace kolo::engine {

namespace {

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

void Add(const SDL_Rect& rect, const SDL_Rect& window, std::vector<SDL_Rect>& out) {
  SDL_Rect inside;
  if (SDL_IntersectRect(&rect, &window, &inside)) out.push_back(inside);
}

// Grows `part` to hold `whole` (within the window) when `whole` reaches into it but is not
// held by it. True when it grew.
bool Hold(SDL_Rect& part, const SDL_Rect& whole, const SDL_Rect& window) {
  if (!SDL_HasIntersection(&part, &whole)) return false;
  SDL_Rect inside;
  if (!SDL_IntersectRect(&whole, &window, &inside) || Contains(part, inside)) return false;
  SDL_UnionRect(&part, &inside, &part);
  return true;
}

bool Same(const std::vector<SDL_Rect>& a, const std::vector<SDL_Rect>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].w != b[i].w || a[i].h != b[i].h) return false;
  }
  return true;
}

}  // namespace

void FrameRegion(const std::vector<UiDrawOp>& last, const std::vector<UiDrawOp>& now,
                 const std::vector<SDL_Rect>& lastCameras, const std::vector<SDL_Rect>& cameras,
                 const SDL_Rect& window, std::vector<SDL_Rect>& out) {
  out.clear();
  if (last.size() == now.size()) {
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (last[i] == now[i]) continue;
      Add(last[i].dst, window, out);
      Add(now[i].dst, window, out);
    }
  } else {
    // A step came or went: the steps before the first difference and after the last one
    // are the same and in the same order, so outside the rest nothing changed.
    const std::size_t shorter = std::min(last.size(), now.size());
    std::size_t front = 0;
    while (front < shorter && last[front] == now[front])
      ++front;
    std::size_t back = 0;
    while (back < shorter - front && last[last.size() - 1 - back] == now[now.size() - 1 - back])
      ++back;
    for (std::size_t i = front; i < last.size() - back; ++i)
      Add(last[i].dst, window, out);
    for (std::size_t i = front; i < now.size() - back; ++i)
      Add(now[i].dst, window, out);
  }
  // A camera's view is drawn whole (it is scaled), and may have changed anywhere.
  for (const SDL_Rect& camera : cameras)
    Add(camera, window, out);
  if (!Same(lastCameras, cameras)) {
    for (const SDL_Rect& camera : lastCameras)
      Add(camera, window, out);
  }
  bool changed = true;
  while (changed) {
    changed = false;
    // Joined where they overlap: each pixel is drawn once, in one clip.
    for (std::size_t i = 0; i < out.size(); ++i) {
      for (std::size_t j = i + 1; j < out.size();) {
        if (SDL_HasIntersection(&out[i], &out[j])) {
          SDL_UnionRect(&out[i], &out[j], &out[i]);
          out[j] = out.back();
          out.pop_back();
          changed = true;
        } else {
          ++j;
        }
      }
    }
    for (SDL_Rect& part : out) {
      for (const UiDrawOp& op : now) {
        if (op.Scaled() && SDL_HasIntersection(&part, &op.dst) && op.ShowsIn(part) &&
            Hold(part, op.dst, window)) {
          changed = true;
        }
      }
    }
  }
}

}  // namespace kolo::engine
