#pragma once

#include <vector>

struct SDL_Surface;

namespace kolo::level {

/// A rectangle of output pixels: left, top, width, height.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

/// The colours of the marks: red, green, blue.
inline constexpr unsigned char kStartMark[3] = {255, 0, 255};
inline constexpr unsigned char kSpikeMark[3] = {255, 140, 0};

/// Outlines each of `start` in kStartMark and each of `spikes` in kSpikeMark, the lines
/// `thickness` pixels wide inside the rectangles, on `picture` (any pixel format).
void MarkPicture(SDL_Surface* picture, int thickness, const std::vector<PixelRect>& start,
                 const std::vector<PixelRect>& spikes);

}  // namespace kolo::level
