#pragma once

#include <string>

#include "draw/level_picture.hpp"

namespace kolo::level {

/// What `kolo-level draw` was asked (read by kolo-level's command line).
struct DrawOptions {
  std::string levelPath;
  std::string outPath;
  PictureOptions picture;
};

/// `kolo-level draw FILE -o OUT.png [--scale N] [--assets DIR]`: draws the level with the
/// game's own art and drawing code (DrawLevelPicture). Returns 0 when the picture is
/// written, 2 on a picture file that is not a new or a regular file, a level that cannot
/// be read or that the game refuses, or a failure to draw or write.
int RunDraw(const DrawOptions& options);

}  // namespace kolo::level
