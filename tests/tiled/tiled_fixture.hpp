#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/level_file.hpp"
#include "tiled/tiled_export.hpp"
#include "tiled/tiled_import.hpp"
#include "tiled/tiled_tileset.hpp"

// What the Tiled tests share: the shipped tileset, the levels to carry through a map,
// and export and import through the library.
namespace kolo::test {

namespace fs = std::filesystem;

inline const fs::path kShippedTiled = fs::path(KOLO_ASSETS_DIR) / "Tiled";

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline const level::TiledTileset& ShippedTileset() {
  static const level::TiledTileset tileset = [] {
    std::string error;
    std::optional<level::TiledTileset> read =
        level::TiledTileset::ReadFile(kShippedTiled / "kolo_tiles.tsj", error);
    if (!read) throw std::runtime_error("shipped tileset: " + error);
    return *read;
  }();
  return tileset;
}

/// Reads a map's external tilesets from the shipped folder (the name the map gives).
inline level::TilesetLoader ShippedLoader() {
  return [](const std::string& source, std::string& error) {
    return level::TiledTileset::ReadFile(kShippedTiled / source, error);
  };
}

/// Every level file shipped in assets/Level, by name.
inline std::vector<fs::path> ShippedLevels() {
  std::vector<fs::path> out;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(KOLO_ASSETS_DIR) / "Level")) {
    if (e.path().extension() == ".json") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

/// The fixture holding every tile code, dry and wet, and two spikes.
inline fs::path EveryCodeLevel() {
  return fs::path(KOLO_TILED_DATA_DIR) / "every_code.json";
}

inline LevelData ReadLevel(const fs::path& file) {
  LevelParseResult read = ReadLevelDataConfig(ReadText(file), file.string());
  if (!read.level) throw std::runtime_error(read.error);
  return *read.level;
}

/// The level as a map's JSON text, through the shipped tileset; fails the test on errors.
inline std::string ExportText(const LevelData& level) {
  const level::TiledExport exported =
      level::ExportTiledMap(level, "level.json", ShippedTileset(), "kolo_tiles.tsj");
  EXPECT_TRUE(exported.errors.empty()) << exported.errors.front();
  return exported.mapText;
}

inline nlohmann::json ExportJson(const LevelData& level) {
  return nlohmann::json::parse(ExportText(level));
}

inline level::TiledImport ImportText(const std::string& mapText) {
  return level::ImportTiledMap(mapText, "map.tmj", ShippedLoader());
}

}  // namespace kolo::test
