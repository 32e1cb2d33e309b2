#pragma once

#include <optional>
#include <string_view>

#include "level/level_data.hpp"

namespace kolo {

/// Finds level records by name.
class ILevelDataLoader {
 public:
  virtual ~ILevelDataLoader() = default;

  /// The record of the level called `levelName` (for instance "level_1"), a fresh copy
  /// owned by the caller, or none when there is no such level or it cannot be played.
  virtual std::optional<LevelData> LoadLevel(std::string_view levelName) = 0;
};

}  // namespace kolo
