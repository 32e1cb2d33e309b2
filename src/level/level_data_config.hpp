#pragma once

#include "level/level_data.hpp"

namespace kolo {

/// A stored level asset: one level record under `value`. Its file form is
/// {"value": {<LevelData fields by their names>}} (see level/level_file.hpp).
struct LevelDataConfig {
  LevelData value;
};

}  // namespace kolo
