#pragma once

#include <optional>
#include <string>

#include "level/level_data.hpp"

namespace kolo::level {

/// The text of the level file at `path`: a regular file of at most 64 MiB. nullopt with
/// `error` set to one line naming the file ("PATH: cannot read: not a regular file").
std::optional<std::string> ReadLevelText(const std::string& path, std::string& error);

/// `error`, a line about the level file at `path` that could not be read as a level, with
/// the way to make one added when `path` names a Tiled map (.tmj): the level tools read
/// level files, and import-tiled makes one of a map.
std::string WithTiledMapHint(std::string error, const std::string& path);

/// The level at `path` as the game reads it (regular file, every rule of the game's reader):
/// nullopt with `error` set to the one line of ReadLevelText or of the reader.
std::optional<LevelData> ReadPlayableLevel(const std::string& path, std::string& error);

}  // namespace kolo::level
