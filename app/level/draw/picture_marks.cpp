#include "draw/picture_marks.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "common/level_text_file.hpp"

namespace kolo::level {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

void Outline(SDL_Surface* surface, const PixelRect& r, int thickness, const unsigned char* rgb) {
  const Uint32 colour = SDL_MapRGBA(surface->format, rgb[0], rgb[1], rgb[2], 255);
  const int t = std::min({thickness, r.w, r.h});
  const SDL_Rect sides[] = {{r.x, r.y, r.w, t},
                            {r.x, r.y + r.h - t, r.w, t},
                            {r.x, r.y, t, r.h},
                            {r.x + r.w - t, r.y, t, r.h}};
  for (const SDL_Rect& side : sides)
    SDL_FillRect(surface, &side, colour);
}

}  // namespace

std::string MarkPicture(const std::filesystem::path& file, int thickness,
                        const std::vector<PixelRect>& start, const std::vector<PixelRect>& spikes) {
  Surface loaded(IMG_Load(file.string().c_str()));
  // SDL's message names the file too.
  if (!loaded) {
    return "cannot read back " + PrintableText(file.string()) + ": " +
           PrintableText(IMG_GetError());
  }
  Surface picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!picture) return std::string("cannot convert the picture: ") + SDL_GetError();
  for (const PixelRect& r : spikes)
    Outline(picture.get(), r, thickness, kSpikeMark);
  // The start last: it stays visible where it meets a spike's rectangle.
  for (const PixelRect& r : start)
    Outline(picture.get(), r, thickness, kStartMark);
  if (IMG_SavePNG(picture.get(), file.string().c_str()) != 0) {
    return "cannot write " + PrintableText(file.string()) + ": " + PrintableText(IMG_GetError());
  }
  return "";
}

}  // namespace kolo::level
