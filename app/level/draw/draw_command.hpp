#pragma once

#include <string>
#include <vector>

namespace kolo::level {

/// `kolo-level draw FILE -o OUT.png [--scale N] [--assets DIR]`: draws the level with the
/// game's own art and drawing code (DrawLevelPicture); DIR defaults to the assets folder
/// of the source tree the tool was built from. Returns 0 when the picture is written, 2
/// on a bad argument, a level that cannot be read or that the game refuses, or a failure
/// to draw or write.
int RunDraw(const std::vector<std::string>& args);

}  // namespace kolo::level
