/*
 * Draws coloured rectangle outlines onto a finished surface: MarkPicture picks order and colours,
 * Outline fills four bars per rectangle.
 */
#include "draw/picture_marks.hpp"

#include <SDL.h>

#include <algorithm>

namespace kolo::level {
namespace {

void Outline(SDL_Surface* surface, const PixelRect& r, int thickness, const unsigned char* rgb) {
  const Uint32 colour = SDL_MapRGBA(surface->format, rgb[0], rgb[1], rgb[2], 255);
  // Clamped so that no bar is wider than a thin rectangle: with thickness 4 and a width of 3, t is
  // 3. An empty rectangle gives 0 and draws nothing.
  const int t = std::min({thickness, r.w, r.h});
  const SDL_Rect sides[] = {{r.x, r.y, r.w, t},
                            {r.x, r.y + r.h - t, r.w, t},
                            {r.x, r.y, t, r.h},
                            {r.x + r.w - t, r.y, t, r.h}};
  for (const SDL_Rect& side : sides)
    SDL_FillRect(surface, &side, colour);
}

}  // namespace

void MarkPicture(SDL_Surface* picture, int thickness, const std::vector<PixelRect>& start,
                 const std::vector<PixelRect>& spikes) {
  for (const PixelRect& r : spikes)
    Outline(picture, r, thickness, kSpikeMark);
  // The start last: it stays visible where it meets a spike's rectangle.
  for (const PixelRect& r : start)
    Outline(picture, r, thickness, kStartMark);
}

}  // namespace kolo::level
