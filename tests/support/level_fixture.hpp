#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "level/level_file.hpp"

namespace kolo::test {

/// The level record in `file`. Throws std::runtime_error with the reader's message when
/// the file does not read as a level: a fixture that fails to load is a broken test.
inline LevelData ReadLevelFixture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  LevelParseResult parsed = ParseLevelDataConfig(text.str(), file.string());
  if (!parsed.level) throw std::runtime_error(parsed.error);
  return std::move(*parsed.level);
}

}  // namespace kolo::test
