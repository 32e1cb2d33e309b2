#pragma once

#include <string>
#include <string_view>

#include "common/check_report.hpp"
#include "level/level_data.hpp"

namespace kolo::level {

/// Every rule a level must keep for the game to play it as designed, and warnings about
/// what a designer would want to know. `fileName` is the path the level was read from; its
/// last part gives the level number ("level_7.json"). Expects a record as the level file
/// reader reads it (ReadLevelDataConfig), whatever its playability.
CheckReport CheckLevel(const LevelData& level, std::string_view fileName);

/// The outcome of checking one file.
struct FileCheck {
  bool readable = false;  ///< false: `readError` says why, `report` is empty
  std::string readError;  ///< one line naming the file
  CheckReport report;
  int rings = 0;  ///< the level's ring total, and its map's size, when readable
  int width = 0;
  int height = 0;
};

/// Reads the level file at `path` (a regular file of at most 64 MiB holding a level file's
/// JSON) and checks it. As a last guard, a level the game's reader would still refuse is
/// never reported clean: its refusal becomes a broken rule.
FileCheck CheckLevelFile(const std::string& path);

/// The same for text already read; `fileName` names it in the lines.
FileCheck CheckLevelText(std::string_view text, std::string_view fileName);

}  // namespace kolo::level
